/*
 * Looks levels up by id and derives unlocking from their order.
 */
#include "game/campaign/level_presets.hpp"

#include <algorithm>

namespace game {

std::vector<std::string> LevelPresets::ordered_ids() {
  std::vector<std::string> ids;
  for (const LevelDefinition& level : LEVELS) ids.push_back(level.id);
  return ids;
}

std::optional<LevelDefinition> LevelPresets::get_level(std::string_view level_id) {
  for (const LevelDefinition& level : LEVELS)
    if (level.id == level_id) return level;
  return std::nullopt;
}

bool LevelPresets::is_unlocked(std::string_view level_id, const std::vector<std::string>& ids,
                               const std::vector<std::string>& cleared_ids) {
  const auto it = std::find(ids.begin(), ids.end(), level_id);
  // An id missing from the list counts as locked.
  if (it == ids.end()) return false;
  if (it == ids.begin()) return true;
  // Only the direct predecessor counts: level_3 opens once level_2 is cleared, whatever happened
  // to level_1. The early return for the first id keeps it - 1 within the list.
  return std::find(cleared_ids.begin(), cleared_ids.end(), *(it - 1)) != cleared_ids.end();
}

}  // namespace game
