#include "game/game_state/level_progress.hpp"

#include <algorithm>
#include <cmath>

#include "engine/resources/config_file.hpp"

namespace game {
namespace {

constexpr const char* PROGRESS_SECTION = "progress";

}  // namespace

LevelProgress::LevelProgress(const std::filesystem::path& data_dir)
    : _path(data_dir.empty() ? data_dir : data_dir / SAVE_PATH) {
  _load();
}

void LevelProgress::record_clear(const std::string& level_id, double score) {
  if (level_id.empty()) return;
  if (!is_cleared(level_id)) cleared_level_ids.push_back(level_id);
  auto [it, inserted] = level_best_scores.try_emplace(level_id, 0.0);
  it->second = std::max(it->second, score);
}

bool LevelProgress::is_cleared(const std::string& level_id) const {
  return std::find(cleared_level_ids.begin(), cleared_level_ids.end(), level_id) !=
         cleared_level_ids.end();
}

void LevelProgress::_load() {
  engine::ConfigFile cfg;
  if (!cfg.load(_path)) return;
  // A hand-edited list may repeat an id or hold an empty one; the list keeps each id once.
  cleared_level_ids.clear();
  for (auto& id : cfg.get_string_list(PROGRESS_SECTION, "cleared_level_ids"))
    if (!id.empty() && !is_cleared(id)) cleared_level_ids.push_back(std::move(id));
  level_best_scores = cfg.get_real_map(PROGRESS_SECTION, "level_best_scores");
  std::erase_if(level_best_scores, [](const auto& entry) { return !std::isfinite(entry.second); });
}

void LevelProgress::save() const {
  engine::ConfigFile cfg;
  cfg.set_value(PROGRESS_SECTION, "cleared_level_ids", cleared_level_ids);
  cfg.set_value(PROGRESS_SECTION, "level_best_scores", level_best_scores);
  cfg.save(_path);
}

}  // namespace game
