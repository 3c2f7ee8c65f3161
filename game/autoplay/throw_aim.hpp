#pragma once
#include <glm/glm.hpp>

namespace game {

class RoomBounds;

// Where to send the opening throw: the first ball leaves the ring along the view, so the
// view is turned where that ball's path, bounces included, keeps farthest from the player
// for its first seconds. A wall to aim at (the escape door) adds to a path that strikes it.
class ThrowAim {
 public:
  static constexpr float LOOK_AHEAD = 5.0f;  // seconds of the first ball's flight weighed
  static constexpr float STEP = 0.05f;
  static constexpr float ENOUGH_GAP = 4.0f;  // farther than this counts the same
  static constexpr float TARGET_BONUS = 2.0f;
  static constexpr float MAX_PITCH = 0.6f;  // radians up or down tried

  // A unit direction for a ball of `radius` leaving `ring` while the player's origin stands
  // at `player`; `target_wall` is the index of a wall of `room` to strike, or -1.
  static glm::vec3 choose(glm::vec3 ring, float radius, glm::vec3 player, const RoomBounds& room,
                          int target_wall = -1);
  // How good a direction is: the path's smallest gap to the standing player (at most
  // ENOUGH_GAP), plus TARGET_BONUS when it strikes the target wall within LOOK_AHEAD.
  static float score(glm::vec3 ring, glm::vec3 direction, float radius, glm::vec3 player,
                     const RoomBounds& room, int target_wall);
};

}  // namespace game
