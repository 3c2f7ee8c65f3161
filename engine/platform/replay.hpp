#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/external_event.hpp"
#include "engine/resources/saved_file.hpp"

namespace engine {

// A recorded game: what it started from (the game's version, the random seed, the user
// arguments, the player's selections, the saved files it read, the window size) and every
// external event with the step it arrived in, plus digests of the game's state along the
// way, so that a replay can tell when it goes another way than the recording did.
//
// On disk: a small binary file. Magic and format version, then the fields in order with
// variable-length integers, deflated, and a checksum of everything before it at the end,
// so a damaged file is refused whole instead of being half played.
struct Replay {
  static constexpr uint32_t FORMAT_VERSION = 1;
  // Larger files are refused unread, larger contents unpacked: a minute of play takes a
  // few kilobytes on disk and a few tens unpacked.
  static constexpr uint64_t MAX_FILE_BYTES = 16ull << 20;
  static constexpr uint64_t MAX_BODY_BYTES = 64ull << 20;
  // What a real game can hold, so that a small file cannot claim more: the longest
  // recording, in steps of 1/60 s (the recorder stops there), and the events that input
  // devices make, at most MAX_EVENTS_PER_STEP in one step and MAX_EVENTS_PER_SECOND on
  // average (with one full step to spare). A game takes its events within the same
  // bounds, leaving the rest for the next steps, so every recording it makes reads back.
  static constexpr uint64_t MAX_STEPS = 2 * 60 * 60 * 60;  // two hours
  static constexpr uint64_t MAX_EVENTS_PER_STEP = 256;
  static constexpr uint64_t MAX_EVENTS_PER_SECOND = 600;
  // How many events the steps from 0 to `step` may hold in all.
  static constexpr uint64_t event_allowance(uint64_t step) {
    return MAX_EVENTS_PER_STEP + (step + 1) * MAX_EVENTS_PER_SECOND / 60;
  }

  struct TimedEvent {
    uint64_t step = 0;
    ExternalEvent event;
  };
  struct Checkpoint {
    uint64_t step = 0;
    uint64_t digest = 0;
  };
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  std::string game_version;
  uint64_t seed = 0;
  std::vector<std::string> user_args;
  Pairs selections;  // name, value
  Pairs data_files;  // file name, its bytes
  glm::ivec2 window_size{0, 0};
  std::vector<TimedEvent> events;  // in step order
  std::vector<Checkpoint> checkpoints;  // in step order
  uint64_t end_step = 0;  // the step at which the recorded game ended

  std::string encode() const;
  // The replay in the bytes, or the one-line reason they are not one this game reads.
  static std::variant<Replay, std::string> decode(std::string_view bytes);
  // As decode, from a file; the reason names no path (the caller does).
  static std::variant<Replay, std::string> load(const std::filesystem::path& path);
  // Writes the whole file the way every saved file is written (a temporary file beside it,
  // renamed into place), so a crash never leaves half a replay. On failure, said in one
  // line, an old file stays.
  SaveResult save(const std::filesystem::path& path) const;
  // Why a recording cannot be saved at path, found before the game is played (without
  // making anything there); empty when it can.
  static std::string destination_problem(const std::filesystem::path& path);
  // Whether bytes are a recording of this game (of any version), by their first bytes.
  static bool is_replay(std::string_view bytes);
};

}  // namespace engine
