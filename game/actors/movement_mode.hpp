#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/node.hpp"

namespace game {

class TouchJoystick;
class TouchActionButton;

// The strategy that gives the player its horizontal velocity each physics step.
// The base kind stands still; the arena hands the on-screen stick and sprint button over.
class MovementMode : public engine::Node {
 public:
  explicit MovementMode(std::string name = "MovementMode") : Node(std::move(name)) {}

  TouchJoystick* touch_joystick = nullptr;
  TouchActionButton* sprint_button = nullptr;

  virtual glm::vec3 get_horizontal_velocity(double delta);

 protected:
  // The movement actions as (right, back), each in -1..1; a diagonal is not shortened.
  glm::vec2 movement_keys() const;
};

}  // namespace game
