// Many fast balls in every room for ten minutes of game time: none may leave the room,
// lose speed or turn to NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/support/ball_arena.hpp"

namespace {

// Contacts stop a hair short or a hair deep; anything beyond this is a ball in a wall.
constexpr float DEPTH_TOLERANCE = 0.005f;

using testing_support::RoomChoice;

class BallSoak : public ::testing::TestWithParam<RoomChoice> {};

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_P(BallSoak, FastBallsStayInsideKeepTheirSpeedAndNeverTurnToNaN) {
  testing_support::BallArena scene(GetParam().shape, GetParam().size, testing_support::SOAK_BALLS);
  const float top_speed = testing_support::BallArena::top_speed();
  const float r = game::Ball::RADIUS;
  for (const game::Ball* ball : scene.balls)
    ASSERT_NEAR(glm::length(ball->travel_velocity), top_speed, 1e-3f);

  float least_clearance = INFINITY;
  for (int s = 0; s < testing_support::SOAK_STEPS; ++s) {
    scene.step();
    for (size_t i = 0; i < scene.balls.size(); ++i) {
      const glm::vec3 at = scene.balls[i]->global_position();
      const glm::vec3 v = scene.balls[i]->travel_velocity;
      ASSERT_TRUE(finite(at) && finite(v)) << "ball " << i << " at step " << s;
      const float clearance = scene.room.clearance(at);
      least_clearance = std::min(least_clearance, clearance);
      ASSERT_GE(clearance, r - DEPTH_TOLERANCE) << "ball " << i << " at step " << s << " is at ("
                                                << at.x << ", " << at.y << ", " << at.z << ")";
      ASSERT_NEAR(glm::length(v), top_speed, top_speed * 1e-3f) << "ball " << i << " at step " << s;
    }
  }
  EXPECT_FALSE(scene.services->game_state.is_round_over());
  RecordProperty("least_clearance", std::to_string(least_clearance));
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, BallSoak, ::testing::ValuesIn(testing_support::SOAK_ROOMS),
                         [](const auto& info) {
                           return std::string(info.param.shape) + info.param.size;
                         });

}  // namespace

namespace testing_support {
void PrintTo(const RoomChoice& room, std::ostream* out) {
  *out << room.shape << " " << room.size;
}
}  // namespace testing_support
