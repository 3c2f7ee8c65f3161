/*
 * Counts near misses by signal instead of polling: _ready subscribes to GameState, and each signal
 * adds one and reports the count against the whole target.
 */
#include "game/campaign/near_miss_count_objective.hpp"

#include "game/game_state/game_state.hpp"

namespace game {

std::string NearMissCountObjective::goal(double target_value) {
  return format_status("Let %.0f balls pass close by", target_value);
}

void NearMissCountObjective::_ready() {
  GameState* state = game_state();
  if (!state) return;
  state->near_miss.connect(*this, [this](double gap) { _on_near_miss(gap); });
  // No signal has come yet, so this shows the count at 0.
  write_status(_status());
}

void NearMissCountObjective::_on_near_miss(double /*gap*/) {
  ++_count;
  report(_status(), _count >= whole_target());
}

std::string NearMissCountObjective::_status() const {
  return format_status(STATUS_FORMAT, _count, whole_target());
}

}  // namespace game
