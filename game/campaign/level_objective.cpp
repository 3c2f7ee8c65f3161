/*
 * Gives objectives their shared link to the game state and a clear signal that a flag limits to
 * one emission.
 */
#include "game/campaign/level_objective.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/services.hpp"

namespace game {

void LevelObjective::_emit_cleared_once() {
  if (_fired) return;
  // Set before emitting, so a listener that leads back here cannot emit again.
  _fired = true;
  cleared.emit();
}

GameState* LevelObjective::game_state() const {
  if (!is_inside_tree()) return nullptr;
  auto* services = tree().find<Services>();
  return services ? &services->game_state : nullptr;
}

void LevelObjective::write_status(std::string text) const {
  if (GameState* state = game_state()) state->level_objective_status_text = std::move(text);
}

void LevelObjective::report(std::string text, bool met) {
  // The text goes out first, so listeners to the clear find the final status.
  write_status(std::move(text));
  if (met) _emit_cleared_once();
}

}  // namespace game
