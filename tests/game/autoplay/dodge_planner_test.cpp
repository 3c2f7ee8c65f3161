// The dodge planner's choices in small scenes: a ball heading at the player is avoided, a
// goal ahead is approached, a wall is kept off.
#include "game/autoplay/dodge_planner.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/autoplay/autoplayer.hpp"
#include "game/autoplay/ball_forecast.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace {

using game::BallForecast;
using game::DodgePlanner;
using game::RoomBounds;

struct DodgePlannerTest : ::testing::Test {
  RoomBounds room{game::RoomPresets::CLASSIC.footprint, 5.0f, game::RoomBuilder::WALL_THICKNESS};
  BallForecast forecast;
  DodgePlanner planner;
  DodgePlanner::Body body;  // standing at the centre
  DodgePlanner::Goal goal;

  DodgePlanner::Choice choose(std::vector<BallForecast::Ball> balls) {
    forecast.predict(balls, DodgePlanner::BALL_RADIUS, room, game::Autoplayer::FORECAST_SAMPLES,
                     game::Autoplayer::FORECAST_INTERVAL);
    return planner.choose(body, forecast, room, goal);
  }
  // The choice's smallest gap to the first ball, held for the whole forecast.
  float gap_if(const DodgePlanner::Choice& choice) {
    DodgePlanner::Path path;
    DodgePlanner::path_for(body, choice, room, forecast.samples(), forecast.interval(), path);
    return DodgePlanner::closest_gap(path, forecast, 0, 100.0f);
  }
};

TEST_F(DodgePlannerTest, ABallHeadingAtThePlayerIsAvoided) {
  struct Case {
    const char* what;
    BallForecast::Ball ball;
  };
  const Case cases[] = {
      {"at chest height, slow", {{0, 1.5f, -4}, {0, 0, 8}}},
      {"at chest height, fast", {{0, 1.5f, -8}, {0, 0, 24}}},
      {"low along the floor", {{-5, 0.4f, 0}, {12, 0, 0}}},
      {"from above, off the floor", {{2, 3, 2}, {-6, -4, -6}}},
      {"after a wall bounce", {{-8, 1, 0}, {-12, 0, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DodgePlanner::Choice choice = choose({c.ball});
    // Standing still would be struck; the choice keeps clear.
    EXPECT_LT(gap_if({}), 0.0f);
    EXPECT_GT(gap_if(choice), 0.0f);
  }
}

TEST_F(DodgePlannerTest, AHeadHighBallIsDuckedWhenThereIsNoRoomToRun) {
  // Cornered: walls on two sides, a ball at head height from the open side.
  body.position = {-8.9f, 1.0f, -8.9f};
  const DodgePlanner::Choice choice = choose({{{-8.9f, 1.75f, -4.0f}, {0, 0, -24}}});
  EXPECT_LT(gap_if({}), 0.0f);
  EXPECT_GT(gap_if(choice), 0.0f);
  EXPECT_TRUE(choice.duck || choice.direction != glm::vec2(0.0f));
}

TEST_F(DodgePlannerTest, AGoalAheadIsApproachedAndTheWallsKeptOff) {
  goal.point = glm::vec2(6.0f, 0.0f);
  goal.weight = 3.0f;
  DodgePlanner::Choice choice = choose({});
  EXPECT_GT(choice.direction.x, 0.9f);
  EXPECT_FALSE(choice.jump);

  // A ball on the way, coming at the player: the dodge comes before the goal.
  choice = choose({{{3, 1, 0}, {-8, 0, 0}}});
  EXPECT_GT(gap_if(choice), 0.0f);

  // A goal just ahead, nearer than a step's run: run through it rather than stop short.
  goal.point = glm::vec2(1.0f, 0.0f);
  choice = choose({});
  EXPECT_GT(choice.direction.x, 0.9f);

  // Nothing to do, pressed against a wall: it steps off toward the middle.
  goal = {};
  body.position = {9.0f, 1.0f, 0.0f};
  choice = choose({});
  EXPECT_LT(choice.direction.x, -0.5f);
}

}  // namespace
