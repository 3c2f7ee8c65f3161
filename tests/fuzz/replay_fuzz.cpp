// The reader of recorded games (--replay). A recording ends in a checksum and its content is
// deflated, which would keep a fuzzer at the door; so each input is also tried sealed with
// its right checksum, and as the content itself, packed and sealed as the game writes it.
#include <zlib.h>

#include <string>

#include "engine/core/fnv1a.hpp"
#include "engine/platform/replay.hpp"
#include "fuzz/fuzz_target.hpp"

namespace {

std::string sealed(std::string bytes) {
  engine::Fnv1a sum;
  sum.add(bytes);
  const uint64_t v = sum.value();
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  return bytes;
}

// The input as a recording's content: magic, format version, size, deflated content.
std::string packed(std::string_view content) {
  std::string bytes = "DODGEROOM-REPLAY";
  bytes.push_back(static_cast<char>(engine::Replay::FORMAT_VERSION));
  for (uint64_t n = content.size(); ; n >>= 7) {
    bytes.push_back(static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
    if (n < 0x80) break;
  }
  uLongf size = compressBound(content.size());
  std::string deflated(size, '\0');
  compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), content.size(), 1);
  deflated.resize(size);
  return sealed(bytes + deflated);
}

void check(std::string_view bytes) {
  auto read = engine::Replay::decode(bytes);
  if (const auto* why = std::get_if<std::string>(&read)) {
    // Refused: with one line that says why.
    FUZZ_CHECK(!why->empty());
    FUZZ_CHECK(why->find('\n') == std::string::npos);
    return;
  }
  // Read: it writes back to bytes that read again to the same, and keeps its promises to
  // the one who plays it (steps in order and within the recording, plain file names)
  const engine::Replay& replay = std::get<engine::Replay>(read);
  const std::string written = replay.encode();
  auto again = engine::Replay::decode(written);
  FUZZ_CHECK(std::holds_alternative<engine::Replay>(again));
  FUZZ_CHECK(std::get<engine::Replay>(again).encode() == written);
  // Its events are within what input devices make, so its memory stays a real game's.
  uint64_t step = 0;
  uint64_t in_step = 0;
  for (size_t i = 0; i < replay.events.size(); ++i) {
    const uint64_t at = replay.events[i].step;
    FUZZ_CHECK(at >= step);
    in_step = i > 0 && at == step ? in_step + 1 : 1;
    step = at;
    FUZZ_CHECK(in_step <= engine::Replay::MAX_EVENTS_PER_STEP);
    FUZZ_CHECK(i + 1 <= engine::Replay::event_allowance(step));
  }
  FUZZ_CHECK(step <= replay.end_step && replay.end_step <= engine::Replay::MAX_STEPS);
  for (const auto& file : replay.data_files) FUZZ_CHECK(file.first.find('/') == std::string::npos);
}

}  // namespace

FUZZ_TARGET(replay) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(input);
  check(sealed(std::string(input)));
  check(packed(input));
}
