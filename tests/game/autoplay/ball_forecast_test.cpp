// The autoplayer's picture of the room and of the balls' coming paths.
#include "game/autoplay/ball_forecast.hpp"

#include <gtest/gtest.h>

#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/autoplay/room_bounds.hpp"
#include "support/expect_vec3.hpp"

namespace {

using game::BallForecast;
using game::RoomBounds;
using test_support::expect_vec3;

constexpr float R = 0.3f;

// The Classic Medium room: inner wall faces at +-9.5, ceiling at 5.
RoomBounds classic(int open_edge = -1) {
  const game::RoomPreset room = game::RoomPresets::get_preset("Classic", "Medium");
  return RoomBounds(room.footprint, static_cast<float>(room.height),
                    game::RoomBuilder::WALL_THICKNESS, open_edge);
}

TEST(RoomBoundsTest, WallsStandAtTheirInnerFacesWhicheverWayTheFootprintWinds) {
  const RoomBounds room = classic();
  ASSERT_EQ(room.walls().size(), 4u);
  EXPECT_NEAR(room.wall_distance({0.0f, 0.0f}), 9.5f, 1e-4f);
  EXPECT_NEAR(room.wall_distance({9.0f, 0.0f}), 0.5f, 1e-4f);
  EXPECT_LT(room.wall_distance({11.0f, 0.0f}), 0.0f);
  std::vector<glm::vec2> clockwise = game::RoomPresets::get_preset("Classic", "Medium").footprint;
  std::reverse(clockwise.begin(), clockwise.end());
  EXPECT_NEAR(RoomBounds(clockwise, 5.0f, 1.0f).wall_distance({9.0f, 0.0f}), 0.5f, 1e-4f);
  // Pushed back in by the margin, also out of a corner.
  const glm::vec2 inside = room.clamp_inside({12.0f, -12.0f}, 0.4f);
  EXPECT_NEAR(inside.x, 9.1f, 1e-4f);
  EXPECT_NEAR(inside.y, -9.1f, 1e-4f);
}

TEST(BallForecastTest, ABallBouncesOffWallFloorAndCeilingAsInPlay) {
  const RoomBounds room = classic();
  struct Case {
    const char* what;
    BallForecast::Ball ball;
    float seconds;
    glm::vec3 position;
    glm::vec3 velocity;
  };
  const Case cases[] = {
      {"straight on", {{0, 2, 0}, {8, 0, 0}}, 0.5f, {4, 2, 0}, {8, 0, 0}},
      // Reaches x = 9.2 (the face less its radius) after 0.65 s, then 0.35 s back.
      {"off the wall", {{4, 2, 0}, {8, 0, 0}}, 1.0f, {9.2f - 2.8f, 2, 0}, {-8, 0, 0}},
      {"off the floor", {{0, 1.3f, 0}, {0, -4, 0}}, 0.5f, {0, 1.3f, 0}, {0, 4, 0}},
      {"off the ceiling", {{0, 4.2f, 0}, {0, 4, 0}}, 0.5f, {0, 4.7f - 1.5f, 0}, {0, -4, 0}},
      {"into a corner", {{8.2f, 2, 8.2f}, {4, 0, 4}}, 0.5f, {8.2f, 2, 8.2f}, {-4, 0, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BallForecast::Ball after = BallForecast::advance(c.ball, R, room, c.seconds);
    expect_vec3(after.position, c.position, 1e-3f);
    expect_vec3(after.velocity, c.velocity, 1e-3f);
  }
}

TEST(BallForecastTest, ALegKeepsItsBounceAndAnOpenWallLetsTheBallOut) {
  BallForecast forecast;
  const BallForecast::Ball ball{{8.4f, 2, 0}, {8, 0, 0}};
  forecast.predict(std::span(&ball, 1), R, classic(), 3, 0.2f);
  ASSERT_EQ(forecast.ball_count(), 1);
  // The first stretch strikes x = 9.2 a tenth of a second in, halfway.
  const BallForecast::Leg& first = forecast.leg(0, 0);
  EXPECT_NEAR(first.turn_at, 0.5f, 1e-3f);
  expect_vec3(first.turn, {9.2f, 2, 0}, 1e-3f);
  expect_vec3(first.end, {8.4f, 2, 0}, 1e-3f);
  EXPECT_EQ(forecast.leg(0, 1).turn_at, 1.0f);
  expect_vec3(forecast.leg(0, 2).end, {8.4f - 3.2f, 2, 0}, 1e-3f);

  // Edge 1 of the Classic footprint is the wall at x = +10: open, the ball flies on.
  RoomBounds open = classic(1);
  ASSERT_TRUE(open.walls()[1].open);
  EXPECT_NEAR(open.walls()[1].normal.x, -1.0f, 1e-4f);
  expect_vec3(BallForecast::advance(ball, R, open, 1.0f).position, {16.4f, 2, 0}, 1e-3f);
}

}  // namespace
