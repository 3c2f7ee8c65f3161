#include "game/game_state/player_stats.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources/config_file.hpp"

namespace game {
namespace {

constexpr const char* STATS_SECTION = "stats";

// A hand-edited file may hold counts out of range or reals that are not numbers;
// those keys read as their defaults.
int read_count(const engine::ConfigFile& cfg, const char* section, const char* key) {
  const int64_t v = cfg.get_integer(section, key, 0);
  return (v < 0 || v > std::numeric_limits<int>::max()) ? 0 : static_cast<int>(v);
}

double read_real(const engine::ConfigFile& cfg, const char* section, const char* key) {
  const double v = cfg.get_real(section, key, 0.0);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

PlayerStats::PlayerStats(const std::filesystem::path& data_dir)
    : _path(data_dir.empty() ? data_dir : data_dir / SAVE_PATH) {
  for (const char* name : PRESET_NAMES) preset_bests[name] = PresetBest{};
  _load();
}

void PlayerStats::record_round(const std::string& preset_name, double score, double survival_time) {
  ++rounds_played;
  highest_score = std::max(highest_score, score);
  best_survival_time = std::max(best_survival_time, survival_time);
  PresetBest& best = preset_bests[preset_name];
  ++best.rounds_played;
  best.best_score = std::max(best.best_score, score);
  best.best_survival_time = std::max(best.best_survival_time, survival_time);
}

PresetBest PlayerStats::get_preset_best(const std::string& preset_name) const {
  auto it = preset_bests.find(preset_name);
  return it == preset_bests.end() ? PresetBest{} : it->second;
}

void PlayerStats::_load() {
  engine::ConfigFile cfg;
  if (!cfg.load(_path)) return;
  rounds_played = read_count(cfg, STATS_SECTION, "rounds_played");
  highest_score = read_real(cfg, STATS_SECTION, "highest_score");
  best_survival_time = read_real(cfg, STATS_SECTION, "best_survival_time");
  for (const char* name : PRESET_NAMES) {
    PresetBest& best = preset_bests[name];
    best.best_score = read_real(cfg, name, "best_score");
    best.best_survival_time = read_real(cfg, name, "best_survival_time");
    best.rounds_played = read_count(cfg, name, "rounds_played");
  }
}

void PlayerStats::save() const {
  engine::ConfigFile cfg;
  cfg.set_value(STATS_SECTION, "rounds_played", int64_t{rounds_played});
  cfg.set_value(STATS_SECTION, "highest_score", highest_score);
  cfg.set_value(STATS_SECTION, "best_survival_time", best_survival_time);
  for (const char* name : PRESET_NAMES) {
    const PresetBest best = get_preset_best(name);
    cfg.set_value(name, "best_score", best.best_score);
    cfg.set_value(name, "best_survival_time", best.best_survival_time);
    cfg.set_value(name, "rounds_played", int64_t{best.rounds_played});
  }
  cfg.save(_path);
}

}  // namespace game
