/*
 * Drives the near-miss objective through the round state's register_near_miss and watches its
 * status text, its own count and the fixture's tally of clears. The state is reset before each
 * objective is adopted, so counting starts from zero.
 */
#include "game/campaign/near_miss_count_objective.hpp"

#include <gtest/gtest.h>

#include "game/campaign/objective_fixture.hpp"

namespace {

using NearMissCountObjectiveTest = ObjectiveFixture;

TEST_F(NearMissCountObjectiveTest, WritesItsTextAtStartAndClearsAtTheTarget) {
  state().reset();
  // Stale text that the objective must replace at its start, before any near miss comes in.
  state().level_objective_status_text = "left over";
  auto* objective = adopt<game::NearMissCountObjective>(8.0);
  EXPECT_EQ(status(), "Near misses: 0 / 8");
  // Stops one short of the target of 8, to show that the clear does not come early.
  for (int i = 0; i < 7; ++i) state().register_near_miss(0.9);
  EXPECT_EQ(status(), "Near misses: 7 / 8");
  EXPECT_EQ(clears, 0);
  state().register_near_miss(0.9);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(objective->count(), 8);
}

TEST_F(NearMissCountObjectiveTest, NothingCountsOnceTheRoundIsWon) {
  state().reset();
  auto* objective = adopt<game::NearMissCountObjective>(2.0);
  // Turns the clear into a win, so the second near miss ends the round and the third arrives when
  // the phase is already WON.
  objective->cleared.connect(*objective, [this] { state().register_level_cleared(); });
  state().register_near_miss(1.0);
  state().register_near_miss(1.0);
  ASSERT_EQ(state().phase, game::Phase::WON);
  state().register_near_miss(1.0);
  EXPECT_EQ(objective->count(), 2);
  EXPECT_EQ(clears, 1);
}

}  // namespace
