#include "game/campaign/simultaneous_ball_count_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

void SimultaneousBallCountObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  report(format_status(STATUS_FORMAT, state->target_ball_count, whole_target()),
         state->target_ball_count >= whole_target());
}

}  // namespace game
