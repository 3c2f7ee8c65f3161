#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/campaign/level_definition.hpp"

namespace game {

// The campaign's levels in order, and the rule that unlocks them.
class LevelPresets {
 public:
  static inline const std::vector<LevelDefinition> LEVELS{
      {"level_1", "Level 1", "Classic", "Small", "Easy", "survive_time", 30.0, true},
      {"level_2", "Level 2", "Classic", "Medium", "Medium", "survive_time", 60.0, true},
      {"level_3", "Level 3", "Corridor", "Medium", "Medium", "near_miss_count", 8.0, true},
      {"level_4", "Level 4", "Octagon", "Large", "Hard", "simultaneous_ball_count", 6.0, true},
      {"level_5", "Level 5", "Classic", "Huge", "Hard", "score_threshold", 1500.0, true},
      {"level_6", "Level 6", "Corridor", "Medium", "Medium", "door", 20.0, true},
      {"level_7", "Level 7", "Classic", "Medium", "Medium", "bots", 10.0, true},
  };

  static std::vector<std::string> ordered_ids();
  // Empty when no level has that id; callers supply their own defaults.
  static std::optional<LevelDefinition> get_level(std::string_view level_id);
  // The first level always; any other once the one just before it in ids is cleared.
  static bool is_unlocked(std::string_view level_id, const std::vector<std::string>& ids,
                          const std::vector<std::string>& cleared_ids);
};

}  // namespace game
