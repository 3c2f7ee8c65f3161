/*
 * Keeps an action's on/off state between steps, following either the hold or the presses.
 */
#include "game/actors/action_latch.hpp"

#include "engine/input/input.hpp"

namespace game {

bool ActionLatch::next(bool on, bool held, bool just_pressed, bool toggle) {
  if (!toggle) return held;
  // Holding on after the press changes nothing.
  return just_pressed ? !on : on;
}

bool ActionLatch::update(const engine::Input& input, std::string_view action, bool toggle) {
  _on = next(_on, input.is_action_pressed(action), input.is_action_just_pressed(action), toggle);
  return _on;
}

}  // namespace game
