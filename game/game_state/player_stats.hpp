#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>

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

  void record_round(const std::string& preset_name, double score, double survival_time);
  // A fresh all-zero record for a preset that has none.
  PresetBest get_preset_best(const std::string& preset_name) const;
  // Failures to write are silent; the values in memory stay.
  void save() const;

  int rounds_played = 0;
  double highest_score = 0.0;
  double best_survival_time = 0.0;
  std::map<std::string, PresetBest> preset_bests;

 private:
  void _load();

  std::filesystem::path _path;
};

}  // namespace game
