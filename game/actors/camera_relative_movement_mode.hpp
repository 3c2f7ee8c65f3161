#pragma once
#include <optional>
#include <string>

#include "game/actors/action_latch.hpp"
#include "game/actors/movement_mode.hpp"

namespace game {

// Walks relative to where the camera looks, reads the on-screen stick, and sprints
// (keyboard or touch) with a gradual turn, start and stop.
class CameraRelativeMovementMode : public MovementMode {
 public:
  static constexpr float SPEED = 4.0f;
  static constexpr float SPRINT_MULTIPLIER = 1.8f;
  static constexpr float SPRINT_TURN_SMOOTHING = 4.0f;

  using MovementMode::MovementMode;

  // The node whose yaw orients the input: the player's camera rig.
  std::string camera_pivot_path = "../CameraRig";

  glm::vec3 get_horizontal_velocity(double delta) override;

  // The keys plus the stick when one is attached, then no longer than 1; without a
  // stick the keys pass unchanged.
  static glm::vec2 combine_input(glm::vec2 keys, std::optional<glm::vec2> stick);
  // (right, back) input as a world direction for a camera turned by `yaw` radians.
  static glm::vec3 turn_by_yaw(glm::vec2 input, float yaw);
  // The kept direction after one step: it eases toward the target while sprinting and
  // snaps to it while walking.
  static glm::vec3 next_direction(glm::vec3 kept, glm::vec3 target, bool sprinting, double delta);
  static glm::vec3 velocity_for(glm::vec3 direction, bool sprinting);

  glm::vec3 smoothed_direction() const { return _smoothed_direction; }

 private:
  glm::vec3 _smoothed_direction{0.0f};
  ActionLatch _sprint;
};

}  // namespace game
