#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/resources/saved_file.hpp"

namespace game {

// Which campaign levels are cleared and their best scores, kept in a settings file of
// the data directory: read once when created, written on save().
class LevelProgress {
 public:
  static constexpr const char* SAVE_PATH = "level_progress.cfg";
  // Level ids are short names; anything longer was not written by the game.
  static constexpr size_t MAX_LEVEL_ID_BYTES = 64;

  // Without a data directory (an empty path) the records live in memory only.
  explicit LevelProgress(const std::filesystem::path& data_dir);

  void record_clear(const std::string& level_id, double score);
  bool is_cleared(const std::string& level_id) const;
  // Writes the progress. Other copies of the game may have saved since this one loaded:
  // the levels cleared here join the file's (after them, in order of first clear), each
  // best is the larger of both, and the fields then hold the union. A failure to write is
  // said in one line and returned; the values in memory stay, and the next save tries again.
  engine::SaveResult save();
  // Where the progress is saved; empty without a data directory.
  const std::filesystem::path& path() const { return _file.path(); }

  // Fills the fields from a file's content, in time linear in its size. Ids that make no
  // sense (empty, over MAX_LEVEL_ID_BYTES, holding control characters) are dropped, a
  // repeated id is kept once, and best scores that are negative or not numbers are dropped.
  // Returns how many entries were dropped so.
  int read_from(const engine::ConfigFile& content);
  engine::ConfigFile to_config() const;

  static bool is_sensible_level_id(const std::string& level_id);

  // In the order of their first clear, each once.
  std::vector<std::string> cleared_level_ids;
  std::map<std::string, double> level_best_scores;

 private:
  engine::SavedFile _file;
};

}  // namespace game
