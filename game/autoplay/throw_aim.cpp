/*
 * Searches a fixed grid of directions for the opening throw. Each candidate is flown step by step
 * through the same ball motion the forecast uses, against a player who stands still, and gets one
 * number: its smallest gap, plus a bonus for striking the target wall. The highest number wins.
 */
#include "game/autoplay/throw_aim.hpp"

#include <cmath>
#include <numbers>

#include "game/actors/ball.hpp"
#include "game/actors/motion_math.hpp"
#include "game/autoplay/ball_forecast.hpp"
#include "game/autoplay/dodge_planner.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace game {

float ThrowAim::score(glm::vec3 ring, glm::vec3 direction, float radius, glm::vec3 player,
                      const RoomBounds& room, int target_wall) {
  // The standing capsule's axis.
  const glm::vec3 low = player + glm::vec3(0.0f, -1.0f + DodgePlanner::BODY_RADIUS, 0.0f);
  // With a body radius of 0.4 the axis runs from 0.6 below the origin to 0.6 above it.
  const glm::vec3 high = player + glm::vec3(0.0f, 1.0f - DodgePlanner::BODY_RADIUS, 0.0f);
  BallForecast::Ball ball{ring, direction * static_cast<float>(Ball::SPEED)};
  float closest = ENOUGH_GAP;
  bool struck = false;
  for (float t = 0.0f; t < LOOK_AHEAD; t += STEP) {
    const glm::vec3 from = ball.position;
    ball = BallForecast::advance(ball, radius, room, STEP);
    // Measuring the whole stretch flown in this step catches a ball that passes the body between
    // two samples. Both radii come off, so a touch gives zero or less.
    const float gap =
        segment_distance(from, ball.position, low, high) - radius - DodgePlanner::BODY_RADIUS;
    closest = std::min(closest, gap);
    if (target_wall >= 0 && target_wall < static_cast<int>(room.walls().size())) {
      const RoomBounds::Wall& w = room.walls()[target_wall];
      const float depth = glm::dot(w.normal, glm::vec2(ball.position.x, ball.position.z)) - w.face;
      // The ball's centre is one radius from the face at contact; a radius of 0.3 counts as a
      // strike below 0.35.
      if (depth < radius + 0.05f) struck = true;
    }
  }
  // A strike can outweigh some closeness: a gap of 2.5 with the bonus scores 4.5, above the 4.0 a
  // wide miss can reach.
  return closest + (struck ? TARGET_BONUS : 0.0f);
}

glm::vec3 ThrowAim::choose(glm::vec3 ring, float radius, glm::vec3 player, const RoomBounds& room,
                           int target_wall) {
  constexpr int YAWS = 36;
  constexpr int PITCHES = 7;
  glm::vec3 best(0.0f, 0.0f, 1.0f);
  float best_score = -1e9f;
  for (int i = 0; i < YAWS; ++i) {
    const float yaw = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / YAWS;
    // Pitch steps are 0.6 / 3 = 0.2, so j = 0 to 6 gives 0, 0.2, -0.2, 0.4, -0.4, 0.6, -0.6. The
    // tie rule below relies on this order.
    for (int j = 0; j < PITCHES; ++j) {
      // Level first, then ever steeper up and down.
      const float pitch = MAX_PITCH / ((PITCHES - 1) / 2) * static_cast<float>((j + 1) / 2) *
                          (j % 2 ? 1.0f : -1.0f);
      const glm::vec3 d(std::cos(yaw) * std::cos(pitch), std::sin(pitch),
                        std::sin(yaw) * std::cos(pitch));
      const float s = score(ring, d, radius, player, room, target_wall);
      // A tie goes to the flatter throw, as a player would make it.
      if (s > best_score + 1e-4f) {
        best_score = s;
        best = d;
      }
    }
  }
  return best;
}

}  // namespace game
