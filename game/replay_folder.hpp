#pragma once
#include <filesystem>

#include "engine/platform/replay.hpp"

namespace game {

// The private folder in which a replay plays on copies of the saved files it recorded, so
// that it never reads or writes the player's own. It goes with the replay, also after
// SIGINT or SIGTERM (the game then ends as usual); one left by a killed replay is found by
// the next replay, by the lock it no longer holds, and removed.
class ReplayFolder {
 public:
  static constexpr const char* PREFIX = "dodgeroom-replay-";

  // Removes stale folders under the temporary folder, then makes a fresh one with the
  // replay's files; path() is empty when none can be made.
  explicit ReplayFolder(const engine::Replay& replay);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  const std::filesystem::path& path() const { return _path; }

  // Removes this user's folders of replays that no longer run.
  static void remove_stale(const std::filesystem::path& temporary_folder);

 private:
  std::filesystem::path _path;
  int _lock = -1;  // held on the folder for as long as the replay runs
};

}  // namespace game
