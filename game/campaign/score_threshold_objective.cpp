/*
 * Polls the score each frame and reports it against the target.
 */
#include "game/campaign/score_threshold_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

std::string ScoreThresholdObjective::goal(double target_value) {
  return format_status("Reach a score of %.0f", target_value);
}

void ScoreThresholdObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  // The text rounds but the test does not: 99.6 of 100 reads "100 / 100" and is not yet cleared.
  report(format_status(STATUS_FORMAT, state->score, target_value), state->score >= target_value);
}

}  // namespace game
