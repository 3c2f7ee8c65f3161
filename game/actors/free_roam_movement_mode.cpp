/*
 * Scales the raw key axes into a velocity, so a full diagonal moves at about 5.7.
 */
#include "game/actors/free_roam_movement_mode.hpp"

namespace game {

glm::vec3 FreeRoamMovementMode::get_horizontal_velocity(double /*delta*/) {
  return velocity_for(movement_keys());
}

glm::vec3 FreeRoamMovementMode::velocity_for(glm::vec2 keys) {
  return glm::vec3(keys.x, 0.0f, keys.y) * SPEED;
}

}  // namespace game
