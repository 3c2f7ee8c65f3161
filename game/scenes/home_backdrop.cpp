#include "game/scenes/home_backdrop.hpp"

#include <cmath>

#include "engine/render/camera_3d.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/environment.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"

namespace game {

HomeBackdrop::HomeBackdrop(const RoomPreset& room, std::string room_skin, std::string name)
    : engine::Node3D(std::move(name)), _room(room), _room_skin(std::move(room_skin)) {
  auto* environment = emplace_child<engine::WorldEnvironment>();
  environment->environment.ambient_color = {0.78f, 0.8f, 0.9f, 1.0f};
  environment->environment.ambient_energy = 0.5f;
  auto* sun = emplace_child<engine::DirectionalLight3D>("Sun");
  sun->set_rotation_euler({glm::radians(-62.0f), glm::radians(-28.0f), 0.0f});
  sun->energy = 0.85f;
  _builder = emplace_child<RoomBuilder>();
  _camera = emplace_child<engine::Camera3D>("Camera");
  _camera->fov = 70.0f;
}

float HomeBackdrop::yaw_at(float start_yaw, double seconds) {
  return start_yaw + static_cast<float>(std::fmod(seconds * TURN_SPEED, 2.0 * M_PI));
}

void HomeBackdrop::_ready() {
  _builder->build(_room);
  _builder->apply_room_skin(_room_skin);
  const glm::vec2 c = _builder->room_center();
  _camera->position = {c.x, EYE_HEIGHT, c.y};
  if (BallSpawner* spawner = _builder->ball_spawner()) {
    const glm::vec3 to = spawner->global_position() - _camera->position;
    // -z is forward: the yaw that turns -z toward the spawner.
    _start_yaw = std::atan2(-to.x, -to.z);
  }
  _aim();
  _camera->make_current();
}

void HomeBackdrop::_process(double delta) {
  _seconds += delta;
  _aim();
}

void HomeBackdrop::_aim() {
  _camera->set_rotation_euler({PITCH, yaw_at(_start_yaw, _seconds), 0.0f});
}

}  // namespace game
