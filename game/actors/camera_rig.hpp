#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.hpp"

namespace engine {
class Camera3D;
class SpringArm3D;
}  // namespace engine

namespace game {

struct GameOptions;

// The yaw pivot of the player's view. It gathers mouse, touch and right-stick look and
// wheel notches between physics steps for the player to apply, and captures the pointer
// on a click. Its child "SpringArm" is the pitch pivot holding "Camera" at its end.
class CameraRig : public engine::Node3D {
 public:
  explicit CameraRig(std::string name = "CameraRig");

  bool enable_mouse_look = true;
  bool enable_touch_look = true;
  float mouse_sensitivity = 0.005f;  // look units per pixel
  float touch_sensitivity = 0.01f;   // look units per pixel
  float pitch_min_deg = -80.0f;
  float pitch_max_deg = 80.0f;
  // The right stick at full tilt, radians per second.
  float stick_yaw_speed = 2.5f;
  float stick_pitch_speed = 1.6f;

  engine::SpringArm3D* spring_arm() const { return _spring_arm; }
  engine::Camera3D* camera() const { return _camera; }
  // The rig's turn about the vertical, radians.
  float yaw() const;
  // The arm's tilt, degrees; positive looks up.
  float pitch_deg() const;

  // Turns by the look gathered since the last step (x: yaw, y: pitch) and forgets it.
  void apply_pending_look();
  float consume_pending_zoom();
  // Whether the last click only captured the pointer; cleared by reading.
  bool consume_just_engaged_capture();
  glm::vec2 pending_look_delta() const { return _pending_look_delta; }

  static float clamp_pitch(float current_deg, float delta_deg, float min_deg, float max_deg);

  // A hit's brief shake of the view: the camera turns a little to and fro, less and less.
  static constexpr double SHAKE_SECONDS = 0.35;
  static constexpr float SHAKE_ANGLE = 0.04f;  // radians at the start
  void shake() { _shake_elapsed = 0.0; }
  bool is_shaking() const { return _shake_elapsed < SHAKE_SECONDS; }
  // The camera's turn (pitch, yaw) at `elapsed` seconds into a shake; none after it.
  static glm::vec2 shake_angles(double elapsed);

 protected:
  void _ready() override;
  void _physics_process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  // The player's options, when the game's services are there.
  const GameOptions* _options() const;
  // Look input as the player's options want it: the mouse's sensitivity, the vertical
  // direction.
  glm::vec2 _look_input(glm::vec2 look, bool mouse) const;

  engine::SpringArm3D* _spring_arm = nullptr;
  engine::Camera3D* _camera = nullptr;
  glm::vec2 _pending_look_delta{0.0f};
  float _pending_zoom_delta = 0.0f;
  bool _just_engaged_capture = false;
  double _shake_elapsed = SHAKE_SECONDS;
};

}  // namespace game
