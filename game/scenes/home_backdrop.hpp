#pragma once
#include <string>

#include "engine/core/node3d.hpp"

namespace game {

class RoomView;

// The room of the current selection behind the home screen, seen from where the player
// stands by a camera that turns slowly round, so the screen shows where the next round
// is played.
class HomeBackdrop : public engine::Node3D {
 public:
  // Radians per second of the slow turn.
  static constexpr float TURN_SPEED = 0.06f;
  // A slight look up, so the ring and the ceiling's edge show.
  static constexpr float PITCH = 0.08f;

  HomeBackdrop(std::string room_shape, std::string room_size, std::string room_skin,
               std::string name = "HomeBackdrop");

  // The camera's yaw after `seconds` of turning from `start_yaw`, kept within one turn.
  static float yaw_at(float start_yaw, double seconds);

  RoomView* view() const { return _view; }

 protected:
  void _ready() override;
  void _process(double delta) override;

 private:
  void _aim();

  RoomView* _view = nullptr;
  float _start_yaw = 0.0f;
  double _seconds = 0.0;
};

}  // namespace game
