/*
 * Supplies the key reading that modes build on, and a zero velocity for a mode that does not
 * override it.
 */
#include "game/actors/movement_mode.hpp"

#include "engine/core/scene_tree.hpp"

namespace game {

glm::vec3 MovementMode::get_horizontal_velocity(double /*delta*/) {
  return glm::vec3(0.0f);
}

glm::vec2 MovementMode::movement_keys() const {
  const engine::Input& input = tree().input();
  return {input.get_axis("move_left", "move_right"), input.get_axis("move_forward", "move_back")};
}

}  // namespace game
