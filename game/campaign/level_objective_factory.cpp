/*
 * Maps an objective type's name to the functions that build the objective and word its goal. Both
 * public functions look the name up in one table, so a row serves the arena and the home screen
 * alike. An unknown name falls back to survival in both.
 */
#include "game/campaign/level_objective_factory.hpp"

#include <array>

#include "game/campaign/bots_cleared_objective.hpp"
#include "game/campaign/door_objective.hpp"
#include "game/campaign/near_miss_count_objective.hpp"
#include "game/campaign/score_threshold_objective.hpp"
#include "game/campaign/simultaneous_ball_count_objective.hpp"
#include "game/campaign/survive_time_objective.hpp"

namespace game {
namespace {

// Every kind of objective a level can name: a new kind is one more row.
struct ObjectiveKind {
  std::string_view type;
  // Every maker takes the door wiring, though only the door's row uses it, so that one pointer
  // type fits the whole table.
  std::unique_ptr<LevelObjective> (*make)(double target_value, DoorWiring door);
  std::string (*goal)(double target_value, const std::string& bots_label);
};

// Adapts objectives built from the target value alone to the table's signature, dropping the
// wiring.
template <class T>
std::unique_ptr<LevelObjective> make_plain(double target_value, DoorWiring) {
  return std::make_unique<T>(target_value);
}

// Does the same for goal texts that have no use for the bots' label.
template <class T>
std::string plain_goal(double target_value, const std::string&) {
  return T::goal(target_value);
}

// The door's row needs its own functions: its constructor takes the wiring and its goal is a
// constant. Its lambdas capture nothing, which lets them convert to plain function pointers. The
// bots' goal already has the table's signature and goes in directly.
constexpr std::array KINDS{
    ObjectiveKind{"survive_time", &make_plain<SurviveTimeObjective>,
                  &plain_goal<SurviveTimeObjective>},
    ObjectiveKind{"near_miss_count", &make_plain<NearMissCountObjective>,
                  &plain_goal<NearMissCountObjective>},
    ObjectiveKind{"simultaneous_ball_count", &make_plain<SimultaneousBallCountObjective>,
                  &plain_goal<SimultaneousBallCountObjective>},
    ObjectiveKind{"score_threshold", &make_plain<ScoreThresholdObjective>,
                  &plain_goal<ScoreThresholdObjective>},
    ObjectiveKind{"door",
                  [](double target_value, DoorWiring door) -> std::unique_ptr<LevelObjective> {
                    return std::make_unique<DoorObjective>(target_value, door.escape_door,
                                                           door.exit_trigger);
                  },
                  [](double, const std::string&) -> std::string { return DoorObjective::GOAL; }},
    ObjectiveKind{"bots", &make_plain<BotsClearedObjective>, &BotsClearedObjective::goal},
};

// The pointer refers into the static table, so it stays valid after the return; null means the
// type has no row.
const ObjectiveKind* kind_of(std::string_view objective_type) {
  for (const ObjectiveKind& kind : KINDS)
    if (kind.type == objective_type) return &kind;
  return nullptr;
}

}  // namespace

std::unique_ptr<LevelObjective> make_level_objective(std::string_view objective_type,
                                                     double target_value, DoorWiring door) {
  if (const ObjectiveKind* kind = kind_of(objective_type)) return kind->make(target_value, door);
  // The target passes through unchanged, so an unknown type with 30 becomes a survive objective
  // with target 30.
  return std::make_unique<SurviveTimeObjective>(target_value);
}

std::string level_objective_goal(std::string_view objective_type, double target_value,
                                 const std::string& bots_label) {
  if (const ObjectiveKind* kind = kind_of(objective_type))
    return kind->goal(target_value, bots_label);
  return "Survive";
}

}  // namespace game
