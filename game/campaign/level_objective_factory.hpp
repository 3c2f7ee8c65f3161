#pragma once
#include <memory>
#include <string_view>

#include "game/campaign/level_objective.hpp"

namespace game {

// The objective for a level's objective type: near misses, ball count and score by name,
// the survive objective for any other type. The door and bot types need the escape door
// and the bots, which the arena does not have yet: for them there is no objective (null).
std::unique_ptr<LevelObjective> make_level_objective(std::string_view objective_type,
                                                     double target_value);

}  // namespace game
