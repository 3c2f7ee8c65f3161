// What each level asks of the autoplayer besides staying untouched.
#include "game/autoplay/round_goal.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::RoundGoal;

TEST(RoundGoalTest, EachObjectiveGivesItsOwnGoal) {
  RoundGoal::Round round;
  round.ring = {0.0f, -14.1f};
  const glm::vec2 player(0.0f, 0.0f);

  round.objective_type = "";
  game::DodgePlanner::Goal goal = RoundGoal::for_round(round, player, {}, 5.5f);
  EXPECT_FALSE(goal.point);
  EXPECT_EQ(goal.safe_gap, RoundGoal::SURVIVAL_SAFE_GAP);

  round.objective_type = "near_miss_count";
  goal = RoundGoal::for_round(round, player, {}, 5.5f);
  EXPECT_FALSE(goal.point);
  EXPECT_LT(goal.safe_gap, RoundGoal::SURVIVAL_SAFE_GAP);

  // The door shut: beside the ring's line to the door, on the door's half.
  round.objective_type = "door";
  round.door = glm::vec2(0.0f, 15.0f);
  round.exit = glm::vec2(0.0f, 17.0f);
  goal = RoundGoal::for_round(round, player, {}, 5.5f);
  ASSERT_TRUE(goal.point);
  EXPECT_NEAR(std::abs(goal.point->x), 5.5f * RoundGoal::WAIT_SIDE_SHARE, 1e-4f);
  EXPECT_NEAR(goal.point->y, 7.5f, 1e-4f);
  // Open: out through it.
  round.door_open = true;
  goal = RoundGoal::for_round(round, player, {}, 5.5f);
  ASSERT_TRUE(goal.point);
  EXPECT_EQ(*goal.point, *round.exit);
  EXPECT_EQ(goal.weight, RoundGoal::EXIT_WEIGHT);
}

TEST(RoundGoalTest, TheNearestCoinIsMetWhereItIsRunningTo) {
  RoundGoal::Round round;
  round.objective_type = "bots";
  const std::vector<RoundGoal::Bot> bots{{{8.0f, 8.0f}, {0.0f, 0.0f}},
                                         {{3.6f, 0.0f}, {0.0f, 3.96f}}};
  const game::DodgePlanner::Goal goal = RoundGoal::for_round(round, {0.0f, 0.0f}, bots, 9.0f);
  ASSERT_TRUE(goal.point);
  // Half a second of sprint away: met 0.5 s further along its run.
  EXPECT_NEAR(goal.point->x, 3.6f, 1e-4f);
  EXPECT_NEAR(goal.point->y, 3.96f * 0.5f, 1e-4f);
  // None left: no goal.
  EXPECT_FALSE(RoundGoal::for_round(round, {0.0f, 0.0f}, {}, 9.0f).point);
}

}  // namespace
