#include "game/campaign/bots_cleared_objective.hpp"

#include "game/actors/bot_skins.hpp"
#include "game/game_state/game_state.hpp"

namespace game {

std::string BotsClearedObjective::goal(double target_value, const std::string& bots_label) {
  return format_status("Catch %.0f fleeing %s", target_value, bots_label.c_str());
}

void BotsClearedObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state || !state->is_playing()) return;
  // The label follows the style chosen now; bots already out keep their look.
  report(format_status(STATUS_FORMAT, BotSkins::plural_label(state->bot_skin_name).c_str(),
                       state->bots_remaining, whole_target()),
         state->bots_remaining <= 0);
}

}  // namespace game
