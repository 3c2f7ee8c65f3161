#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game {

// Which campaign levels are cleared and their best scores, kept in a settings file of
// the data directory: read once when created, written on save().
class LevelProgress {
 public:
  static constexpr const char* SAVE_PATH = "level_progress.cfg";

  // Without a data directory (an empty path) the records live in memory only.
  explicit LevelProgress(const std::filesystem::path& data_dir);

  void record_clear(const std::string& level_id, double score);
  bool is_cleared(const std::string& level_id) const;
  // Failures to write are silent; the values in memory stay.
  void save() const;

  // In the order of their first clear, each once.
  std::vector<std::string> cleared_level_ids;
  std::map<std::string, double> level_best_scores;

 private:
  void _load();

  std::filesystem::path _path;
};

}  // namespace game
