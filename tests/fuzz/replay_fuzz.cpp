// The reader of recorded games (--replay).
#include "engine/platform/replay.hpp"
#include "fuzz/fuzz_target.hpp"

FUZZ_TARGET(replay) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto read = engine::Replay::decode(bytes);
  if (const auto* why = std::get_if<std::string>(&read)) {
    // Refused: with one line that says why.
    FUZZ_CHECK(!why->empty());
    FUZZ_CHECK(why->find('\n') == std::string::npos);
    return;
  }
  // Read: what it holds writes back to bytes that read again to the same, and keeps its
  // promises to the player of it (steps in order, within the recording, plain file names).
  const engine::Replay& replay = std::get<engine::Replay>(read);
  const std::string written = replay.encode();
  auto again = engine::Replay::decode(written);
  FUZZ_CHECK(std::holds_alternative<engine::Replay>(again));
  FUZZ_CHECK(std::get<engine::Replay>(again).encode() == written);
  uint64_t step = 0;
  for (const auto& event : replay.events) {
    FUZZ_CHECK(event.step >= step);
    step = event.step;
  }
  FUZZ_CHECK(step <= replay.end_step);
  for (const auto& file : replay.data_files) FUZZ_CHECK(file.first.find('/') == std::string::npos);
}
