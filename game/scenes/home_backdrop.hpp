#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/node3d.hpp"
#include "game/arena/room_preset.hpp"

namespace engine {
class Camera3D;
}

namespace game {

class RoomBuilder;

// The room of the current selection behind the home screen, seen from its middle by a
// camera that turns slowly round, so the screen shows where the next round is played.
class HomeBackdrop : public engine::Node3D {
 public:
  static constexpr float EYE_HEIGHT = 1.7f;
  // Radians per second of the slow turn.
  static constexpr float TURN_SPEED = 0.06f;
  // A slight look up, so the ceiling's edge and the ring show.
  static constexpr float PITCH = 0.08f;

  HomeBackdrop(const RoomPreset& room, std::string room_skin, std::string name = "HomeBackdrop");

  // Where the camera looks after `seconds` of turning, as a yaw in radians; it starts
  // facing the spawner.
  static float yaw_at(float start_yaw, double seconds);

  engine::Camera3D* camera() const { return _camera; }
  RoomBuilder* builder() const { return _builder; }

 protected:
  void _ready() override;
  void _process(double delta) override;

 private:
  void _aim();

  RoomPreset _room;
  std::string _room_skin;
  RoomBuilder* _builder = nullptr;
  engine::Camera3D* _camera = nullptr;
  float _start_yaw = 0.0f;
  double _seconds = 0.0;
};

}  // namespace game
