#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "engine/resources/saved_file.hpp"
#include "game/game_state/preset_best.hpp"

namespace game {

// The all-time and per-preset statistics of rounds that ended with a hit, kept in a
// settings file of the data directory: read once when created, written on save().
class PlayerStats {
 public:
  static constexpr const char* SAVE_PATH = "player_stats.cfg";
  // The presets whose records are loaded and saved, in file order.
  static constexpr std::array<const char*, 3> PRESET_NAMES{"Easy", "Medium", "Hard"};

  // Without a data directory (an empty path) the records live in memory only.
  explicit PlayerStats(const std::filesystem::path& data_dir);

  // Counts stop at the largest int rather than wrap.
  void record_round(const std::string& preset_name, double score, double survival_time);
  // A fresh all-zero record for a preset that has none.
  PresetBest get_preset_best(const std::string& preset_name) const;
  // Writes the records. Other copies of the game may have saved since this one loaded: the
  // rounds this copy played since then are added to the file's counts and the bests are
  // the larger of both, and the fields then hold that sum. A failure to write is said in
  // one line and returned; the values in memory stay, and the next save tries again.
  engine::SaveResult save();
  // Where the records are saved; empty without a data directory.
  const std::filesystem::path& path() const { return _file.path(); }

  // Fills the fields from a file's content. Values that make no sense (a wrong type, a
  // negative count, a best that is negative or not a number) read as zero key by key (a
  // count past the largest int as the largest), and all-time fields below what the presets
  // hold are raised to it. Returns how many values were repaired so.
  int read_from(const engine::ConfigFile& content);
  engine::ConfigFile to_config() const;

  int rounds_played = 0;
  double highest_score = 0.0;
  double best_survival_time = 0.0;
  std::map<std::string, PresetBest> preset_bests;

 private:
  int _repair();
  PlayerStats _merged_onto(const PlayerStats& on_disk) const;
  void _remember_saved_counts();

  engine::SavedFile _file;
  // The counts as the file held them when this copy last read or wrote it.
  int _saved_rounds = 0;
  std::array<int, PRESET_NAMES.size()> _saved_preset_rounds{};
};

}  // namespace game
