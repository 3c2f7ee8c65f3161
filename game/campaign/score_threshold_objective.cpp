#include "game/campaign/score_threshold_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

void ScoreThresholdObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  report(format_status(STATUS_FORMAT, state->score, target_value), state->score >= target_value);
}

}  // namespace game
