#pragma once
#include "game/actors/movement_mode.hpp"

namespace game {

// Walks along the world axes at one speed: no stick, no sprint, diagonals not shortened.
class FreeRoamMovementMode : public MovementMode {
 public:
  static constexpr float SPEED = 4.0f;

  using MovementMode::MovementMode;

  glm::vec3 get_horizontal_velocity(double delta) override;

  static glm::vec3 velocity_for(glm::vec2 keys);
};

}  // namespace game
