/*
 * Polls the round's clock each frame and reports it against the target.
 */
#include "game/campaign/survive_time_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

std::string SurviveTimeObjective::goal(double target_value) {
  return format_status("Survive %.0f seconds", target_value);
}

void SurviveTimeObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  // The text rounds but the test does not: 29.96 s reads "30.0s" and does not yet reach 30.
  report(format_status(STATUS_FORMAT, state->survival_time, target_value),
         state->survival_time >= target_value);
}

}  // namespace game
