/*
 * Drives the survival objective by setting the round clock just short of a target and letting
 * single frames cross it.
 */
#include "game/campaign/survive_time_objective.hpp"

#include <gtest/gtest.h>

#include "game/campaign/objective_fixture.hpp"

namespace {

using SurviveTimeObjectiveTest = ObjectiveFixture;

TEST_F(SurviveTimeObjectiveTest, CountsUpAndClearsOnTheFirstFrameAtTheTarget) {
  state().reset();
  state().ramp_enabled = false;
  adopt<game::SurviveTimeObjective>(30.0);
  // One 1/60 s frame lands on 29.9, still below the target.
  state().survival_time = 29.9 - 1.0 / 60.0;
  frames(1);
  EXPECT_EQ(status(), "Survive: 29.9s / 30s");
  EXPECT_EQ(clears, 0);
  // The first frame ends a billionth of a second short of 30, so only the second clears.
  state().survival_time = 30.0 - 1.0 / 60.0 - 1e-9;
  frames(1);
  EXPECT_EQ(clears, 0);
  frames(1);
  EXPECT_EQ(clears, 1);
  EXPECT_GE(state().survival_time, 30.0);
}

TEST_F(SurviveTimeObjectiveTest, StaysClearedAndKeepsWriting) {
  state().reset();
  state().ramp_enabled = false;
  adopt<game::SurviveTimeObjective>(1.0);
  // 120 frames at 1/60 s make 2.0 s.
  frames(120);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(status(), "Survive: 2.0s / 1s");
}

TEST_F(SurviveTimeObjectiveTest, ZeroTargetClearsAtOnceInAnyPhase) {
  state().phase = game::Phase::AIMING;
  adopt<game::SurviveTimeObjective>(0.0);
  frames(1);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(status(), "Survive: 0.0s / 0s");
}

}  // namespace
