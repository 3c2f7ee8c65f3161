#include "game/campaign/level_objective_factory.hpp"

#include "game/campaign/bots_cleared_objective.hpp"
#include "game/campaign/door_objective.hpp"
#include "game/campaign/near_miss_count_objective.hpp"
#include "game/campaign/score_threshold_objective.hpp"
#include "game/campaign/simultaneous_ball_count_objective.hpp"
#include "game/campaign/survive_time_objective.hpp"

namespace game {

std::unique_ptr<LevelObjective> make_level_objective(std::string_view objective_type,
                                                     double target_value, DoorWiring door) {
  if (objective_type == "near_miss_count")
    return std::make_unique<NearMissCountObjective>(target_value);
  if (objective_type == "simultaneous_ball_count")
    return std::make_unique<SimultaneousBallCountObjective>(target_value);
  if (objective_type == "score_threshold")
    return std::make_unique<ScoreThresholdObjective>(target_value);
  if (objective_type == "door")
    return std::make_unique<DoorObjective>(target_value, door.escape_door, door.exit_trigger);
  if (objective_type == "bots") return std::make_unique<BotsClearedObjective>(target_value);
  return std::make_unique<SurviveTimeObjective>(target_value);
}

}  // namespace game
