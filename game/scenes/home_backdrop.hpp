#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/node3d.hpp"

namespace engine {
class Camera3D;
}  // namespace engine

namespace game {

class Arena;
class RoomBounds;

// Behind the home screen the game plays itself in the room of the current selection (an
// arcade's attract mode): an arena whose round the autoplayer plays, endless, in silence,
// recorded nowhere, and begun afresh a moment after each hit. Its camera stands behind
// and above the player, on the far side from the ring, and follows the play, turned so
// that the player shows beside the menu's panel rather than behind it. The arena
// has no camera rig and no overlay, so no key, click or wheel of the menu reaches it.
class HomeBackdrop : public engine::Node3D {
 public:
  // The pause between a hit and the next round.
  static constexpr double NEXT_ROUND_DELAY = 3.0;
  // Where the camera stands from the player: back from the ring, and up.
  static constexpr float CAMERA_BACK = 8.0f;
  static constexpr float CAMERA_UP = 3.0f;
  // How fast the camera's aim catches up with the player, per second.
  static constexpr float FOLLOW_RATE = 2.5f;

  explicit HomeBackdrop(std::string name = "HomeBackdrop");

  Arena* arena() const { return _arena; }
  engine::Camera3D* camera() const { return _camera; }
  int rounds_started() const { return _rounds; }

  // Kept this far inside the walls and under the ceiling.
  static constexpr float CAMERA_MARGIN = 0.6f;
  // Where across the view the player shows, from the middle to the left edge: 0.75 puts it
  // an eighth of the width in from the left, clear of the menu.
  static constexpr float PLAYER_SCREEN_SHARE = 0.75f;

  // The turn to the right (radians) that shows what the camera looks at that share of the
  // half width left of the middle, for a vertical field of view and an aspect ratio.
  static float side_turn(float fov_deg, float aspect, float share);

  // Where the camera stands for a player at `player` in `room`, whose ring faces `facing`
  // (horizontal, unit).
  static glm::vec3 camera_spot(glm::vec3 player, glm::vec3 facing, const RoomBounds& room);

 protected:
  void _ready() override;
  void _process(double delta) override;

 private:
  void _start_round();
  void _follow(double delta);

  Arena* _arena = nullptr;
  engine::Camera3D* _camera = nullptr;
  glm::vec3 _look_target{0.0f};
  double _over_for = 0.0;
  int _rounds = 0;
};

}  // namespace game
