/*
 * Plays a Hard round frame by frame and checks that the ball count objective clears within the
 * very frame whose ramp step carries the count past its target.
 */
#include "game/campaign/simultaneous_ball_count_objective.hpp"

#include <gtest/gtest.h>

#include "game/campaign/objective_fixture.hpp"

namespace {

using SimultaneousBallCountObjectiveTest = ObjectiveFixture;

TEST_F(SimultaneousBallCountObjectiveTest, ClearsAtTheRampStepThatReachesTheTarget) {
  state().set_difficulty_preset("Hard");
  state().reset();
  adopt<game::SimultaneousBallCountObjective>(6.0);
  frames(1);
  EXPECT_EQ(status(), "Balls: 1 / 6");
  // Hard doubles every 8 s: 2, 4, then 8 at the third step.
  int steps = 0;
  state().difficulty_increased.connect(tree.root(), [&](double, int) { ++steps; });
  while (steps < 3) {
    frames(1);
    if (steps < 3) {
      EXPECT_EQ(clears, 0) << state().target_ball_count;
    }
  }
  // The count goes 1, 2, 4, 8 and skips 6, so passing the target must clear too.
  EXPECT_EQ(state().target_ball_count, 8);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(status(), "Balls: 8 / 6");
}

}  // namespace
