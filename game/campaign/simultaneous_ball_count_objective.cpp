/*
 * Polls the ramp's ball count each frame and reports it against the whole target.
 */
#include "game/campaign/simultaneous_ball_count_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

std::string SimultaneousBallCountObjective::goal(double target_value) {
  return format_status("Hold out until %.0f balls fly at once", target_value);
}

void SimultaneousBallCountObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  // At least, not equal: a DOUBLE step goes from 4 to 8, past a target of 5.
  report(format_status(STATUS_FORMAT, state->target_ball_count, whole_target()),
         state->target_ball_count >= whole_target());
}

}  // namespace game
