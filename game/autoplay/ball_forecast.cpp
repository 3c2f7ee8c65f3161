#include "game/autoplay/ball_forecast.hpp"

#include "game/autoplay/room_bounds.hpp"

namespace game {
namespace {

// How far ahead of `p` moving by `v` the surface lies that a ball would reach first, as a
// fraction of the move, with that surface's inward normal; 1 or more when none is reached.
float first_contact(glm::vec3 p, glm::vec3 v, float radius, const RoomBounds& room,
                    glm::vec3& normal) {
  float best = 1.0f;
  const auto consider = [&](float depth_now, float approach, glm::vec3 n) {
    // depth_now: how far inside the surface (less the radius) the ball is; approach: how
    // much of that one move eats.
    if (approach <= 0.0f) return;
    const float at = std::max(depth_now, 0.0f) / approach;
    if (at < best) {
      best = at;
      normal = n;
    }
  };
  consider(p.y - radius, -v.y, {0.0f, 1.0f, 0.0f});
  consider(room.height() - radius - p.y, v.y, {0.0f, -1.0f, 0.0f});
  const glm::vec2 flat(p.x, p.z);
  const glm::vec2 move(v.x, v.z);
  for (const RoomBounds::Wall& w : room.walls()) {
    if (w.open) continue;
    const float depth = glm::dot(w.normal, flat) - w.face - radius;
    // A ball already gone through an open wall is out of the room: no wall turns it back.
    if (depth < -radius) continue;
    consider(depth, -glm::dot(w.normal, move), {w.normal.x, 0.0f, w.normal.y});
  }
  return best;
}

}  // namespace

BallForecast::Ball BallForecast::advance(Ball ball, float radius, const RoomBounds& room,
                                         float seconds, Leg* first_bounce) {
  float left = seconds;
  if (first_bounce) first_bounce->turn_at = 1.0f;
  // A handful of bounces at most in one stretch (a corner gives two).
  for (int bounce = 0; bounce < 4 && left > 0.0f; ++bounce) {
    glm::vec3 normal(0.0f);
    const glm::vec3 move = ball.velocity * left;
    const float at = first_contact(ball.position, move, radius, room, normal);
    if (at >= 1.0f) {
      ball.position += move;
      return ball;
    }
    ball.position += move * at;
    ball.velocity -= 2.0f * glm::dot(ball.velocity, normal) * normal;
    if (first_bounce && bounce == 0) {
      first_bounce->turn = ball.position;
      first_bounce->turn_at = (seconds - left + left * at) / seconds;
    }
    left -= left * at;
  }
  ball.position += ball.velocity * left;
  return ball;
}

void BallForecast::predict(std::span<const Ball> balls, float radius, const RoomBounds& room,
                           int samples, float interval) {
  _ball_count = static_cast<int>(balls.size());
  _samples = samples;
  _interval = interval;
  _legs.resize(balls.size() * samples);
  Leg* leg = _legs.data();
  for (Ball ball : balls) {
    for (int k = 0; k < samples; ++k, ++leg) {
      leg->start = ball.position;
      ball = advance(ball, radius, room, interval, leg);
      leg->end = ball.position;
      leg->length = glm::length(ball.velocity) * interval;
    }
  }
}

}  // namespace game
