#include "game/campaign/score_threshold_objective.hpp"

#include <gtest/gtest.h>

#include "game/campaign/objective_fixture.hpp"

namespace {

using ScoreThresholdObjectiveTest = ObjectiveFixture;

TEST_F(ScoreThresholdObjectiveTest, RoundsTheTextButClearsOnlyAtTheTarget) {
  // Still aiming: the score stands where the test puts it.
  state().phase = game::Phase::AIMING;
  adopt<game::ScoreThresholdObjective>(1500.0);
  state().score = 1499.6;
  frames(3);
  EXPECT_EQ(status(), "Score: 1500 / 1500");
  EXPECT_EQ(clears, 0);
  state().score = 1500.0;
  frames(3);
  EXPECT_EQ(clears, 1);
}

}  // namespace
