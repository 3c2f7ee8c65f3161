#include "game/scenes/home_backdrop.hpp"

#include <cmath>

#include "engine/render/camera_3d.hpp"
#include "game/scenes/room_view.hpp"

namespace game {

HomeBackdrop::HomeBackdrop(std::string room_shape, std::string room_size, std::string room_skin,
                           std::string name)
    : engine::Node3D(std::move(name)) {
  RoomView::Options options;
  options.room_shape = std::move(room_shape);
  options.room_size = std::move(room_size);
  options.room_skin = std::move(room_skin);
  _view = emplace_child<RoomView>(std::move(options));
}

float HomeBackdrop::yaw_at(float start_yaw, double seconds) {
  return static_cast<float>(std::fmod(start_yaw + seconds * TURN_SPEED, 2.0 * M_PI));
}

void HomeBackdrop::_ready() {
  // The view has turned its camera to the spawner; the turn starts from there.
  _start_yaw = _view->camera()->rotation_euler().y;
  _aim();
}

void HomeBackdrop::_process(double delta) {
  _seconds += delta;
  _aim();
}

void HomeBackdrop::_aim() {
  _view->camera()->set_rotation_euler({PITCH, yaw_at(_start_yaw, _seconds), 0.0f});
}

}  // namespace game
