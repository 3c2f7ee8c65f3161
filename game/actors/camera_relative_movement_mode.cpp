/*
 * Turns keys and stick into a world velocity in one pass: combine, rotate by the camera's yaw,
 * ease, scale by speed. Sprinting eases from the direction kept by the last call, so the method
 * must run once per physics step with that step's delta.
 */
#include "game/actors/camera_relative_movement_mode.hpp"

#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/actors/motion_math.hpp"
#include "game/services.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"

namespace game {

glm::vec3 CameraRelativeMovementMode::get_horizontal_velocity(double delta) {
  const engine::Input& input = tree().input();
  std::optional<glm::vec2> stick;
  if (touch_joystick) stick = touch_joystick->axis();
  const glm::vec2 wanted = combine_input(movement_keys(), stick);
  const auto* pivot = get_node<engine::Node3D>(camera_pivot_path);
  const float yaw = pivot ? yaw_of(pivot->global_rotation()) : 0.0f;
  const Services* services = tree().find<Services>();
  const bool toggle = services && services->settings.options.toggle_sprint;
  // The latch comes first in the condition, so it sees every step's input even while the touch
  // button is active.
  const bool sprinting =
      _sprint.update(input, "sprint", toggle) || (sprint_button && sprint_button->is_active());
  _smoothed_direction =
      next_direction(_smoothed_direction, turn_by_yaw(wanted, yaw), sprinting, delta);
  return velocity_for(_smoothed_direction, sprinting);
}

glm::vec2 CameraRelativeMovementMode::combine_input(glm::vec2 keys,
                                                    std::optional<glm::vec2> stick) {
  if (!stick) return keys;
  const glm::vec2 sum = keys + *stick;
  const float length = glm::length(sum);
  // Keys (1, 0) and stick (0, 1) sum to length 1.41 and become about (0.71, 0.71); shorter sums
  // keep their length.
  return length > 1.0f ? sum / length : sum;
}

glm::vec3 CameraRelativeMovementMode::turn_by_yaw(glm::vec2 input, float yaw) {
  return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(input.x, 0.0f, input.y);
}

glm::vec3 CameraRelativeMovementMode::next_direction(glm::vec3 kept, glm::vec3 target,
                                                     bool sprinting, double delta) {
  if (!sprinting) return target;
  // Turning right round is a gap of 2, which takes half a second at 4 per second.
  return move_toward(kept, target, SPRINT_TURN_SMOOTHING * static_cast<float>(delta));
}

glm::vec3 CameraRelativeMovementMode::velocity_for(glm::vec3 direction, bool sprinting) {
  return direction * SPEED * (sprinting ? SPRINT_MULTIPLIER : 1.0f);
}

}  // namespace game
