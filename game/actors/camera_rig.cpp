#include "game/actors/camera_rig.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_object_3d.hpp"
#include "engine/physics/shape_3d.hpp"
#include "engine/physics/spring_arm_3d.hpp"
#include "engine/render/camera_3d.hpp"
#include "game/actors/motion_math.hpp"
#include "game/services.hpp"

namespace game {
namespace {

const glm::vec3 UP(0.0f, 1.0f, 0.0f);
const glm::vec3 SIDE(1.0f, 0.0f, 0.0f);
constexpr float ARM_PROBE_RADIUS = 0.2f;
constexpr float ARM_MARGIN = 0.05f;

bool is_look_button(engine::MouseButton b) {
  return b == engine::MouseButton::LEFT || b == engine::MouseButton::RIGHT ||
         b == engine::MouseButton::MIDDLE;
}

}  // namespace

CameraRig::CameraRig(std::string name) : Node3D(std::move(name)) {
  _spring_arm = emplace_child<engine::SpringArm3D>("SpringArm");
  // A swept ball rather than a ray, so the near plane never clips into a wall.
  _spring_arm->shape = std::make_shared<engine::SphereShape3D>(ARM_PROBE_RADIUS);
  _spring_arm->margin = ARM_MARGIN;
  _camera = _spring_arm->emplace_child<engine::Camera3D>("Camera");
}

void CameraRig::_ready() {
  // The arm must not pull the camera in to the player's own body.
  if (auto* body = dynamic_cast<engine::CollisionObject3D*>(parent()))
    _spring_arm->add_excluded_object(*body);
  _camera->make_current();
}

float CameraRig::yaw() const {
  return yaw_of(rotation);
}

float CameraRig::pitch_deg() const {
  return glm::degrees(_spring_arm->rotation_euler().x);
}

void CameraRig::apply_pending_look() {
  if (_pending_look_delta == glm::vec2(0.0f)) return;
  rotation = glm::angleAxis(-_pending_look_delta.x, UP) * rotation;
  // The gathered look is in radians on both axes, so the view tilts as fast as it turns.
  const float pitch = clamp_pitch(pitch_deg(), glm::degrees(-_pending_look_delta.y),
                                  pitch_min_deg, pitch_max_deg);
  _spring_arm->rotation = glm::angleAxis(glm::radians(pitch), SIDE);
  _pending_look_delta = glm::vec2(0.0f);
}

float CameraRig::consume_pending_zoom() {
  const float notches = _pending_zoom_delta;
  _pending_zoom_delta = 0.0f;
  return notches;
}

bool CameraRig::consume_just_engaged_capture() {
  const bool engaged = _just_engaged_capture;
  _just_engaged_capture = false;
  return engaged;
}

float CameraRig::clamp_pitch(float current_deg, float delta_deg, float min_deg, float max_deg) {
  return std::clamp(current_deg + delta_deg, min_deg, max_deg);
}

const GameOptions* CameraRig::_options() const {
  const Services* services = tree().find<Services>();
  return services ? &services->settings.options : nullptr;
}

glm::vec2 CameraRig::_look_input(glm::vec2 look, bool mouse) const {
  const GameOptions* options = _options();
  if (!options) return look;
  if (mouse) look *= options->mouse_sensitivity;
  look.y *= options->invert_look ? -options->vertical_sensitivity : options->vertical_sensitivity;
  return look;
}

glm::vec2 CameraRig::shake_angles(double elapsed) {
  if (elapsed < 0.0 || elapsed >= SHAKE_SECONDS) return glm::vec2(0.0f);
  // Two unrelated frequencies, so the shake wanders rather than swings; fixed, so a replay
  // shakes alike.
  const float left = static_cast<float>(1.0 - elapsed / SHAKE_SECONDS);
  const double t = elapsed * 2.0 * 3.141592653589793;
  return SHAKE_ANGLE * left * left *
         glm::vec2(static_cast<float>(std::sin(t * 13.0)),
                   static_cast<float>(std::sin(t * 9.0 + 1.3)));
}

void CameraRig::_physics_process(double delta) {
  if (is_shaking()) {
    _shake_elapsed += delta;
    const glm::vec2 turn = shake_angles(_shake_elapsed);
    _camera->rotation = glm::quat(glm::vec3(turn.x, turn.y, 0.0f));
  }
  const engine::Input& input = tree().input();
  const glm::vec2 stick(input.get_axis("look_left", "look_right") * stick_yaw_speed,
                        input.get_axis("look_up", "look_down") * stick_pitch_speed);
  _pending_look_delta += _look_input(stick * static_cast<float>(delta), false);
  if (const GameOptions* options = _options()) _camera->fov = options->field_of_view;
}

void CameraRig::_unhandled_input(engine::InputEvent& event) {
  engine::Input& input = tree().input();
  const bool captured = input.mouse_mode() == engine::MouseMode::CAPTURED;
  const auto* button = event.as<engine::InputEventMouseButton>();
  // The pointer is taken only for a round under way: Tab toggles it while aiming, and a
  // click on the view takes it while aiming or playing. Outside a round it stays free for
  // the screens and panels (without the game state, as in a bare rig, both always work).
  const Services* services = tree().find<Services>();
  const GameState* state = services ? &services->game_state : nullptr;
  const bool aiming = !state || state->phase == Phase::AIMING;
  const bool round_open = !state || !state->is_round_over();
  if (event.is_action_pressed("toggle_mouse_capture", input.map())) {
    if (aiming)
      input.set_mouse_mode(captured ? engine::MouseMode::VISIBLE : engine::MouseMode::CAPTURED);
  } else if (enable_mouse_look && round_open && !captured && button && button->pressed &&
             is_look_button(button->button)) {
    input.set_mouse_mode(engine::MouseMode::CAPTURED);
    _just_engaged_capture = true;
  } else if (const auto* motion = event.as<engine::InputEventMouseMotion>();
             enable_mouse_look && motion) {
    const GameOptions* options = _options();
    if (captured || !options || !options->mouse_look_captured_only)
      _pending_look_delta += _look_input(motion->relative * mouse_sensitivity, true);
  } else if (const auto* drag = event.as<engine::InputEventScreenDrag>();
             enable_touch_look && drag) {
    _pending_look_delta += _look_input(drag->relative * touch_sensitivity, false);
  } else if (button && button->pressed) {
    if (button->button == engine::MouseButton::WHEEL_UP) _pending_zoom_delta -= 1.0f;
    if (button->button == engine::MouseButton::WHEEL_DOWN) _pending_zoom_delta += 1.0f;
  }
}

}  // namespace game
