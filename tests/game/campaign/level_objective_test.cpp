/*
 * Tests the base objective through a bare subclass: its cleared signal goes out once however often
 * the clear is asked for, and its target is cut to a whole number.
 */
#include "game/campaign/level_objective.hpp"

#include <gtest/gtest.h>

namespace {

// Exposes the clear to the test.
class ProbeObjective : public game::LevelObjective {
 public:
  using LevelObjective::LevelObjective;
  void clear() { _emit_cleared_once(); }
};

TEST(LevelObjective, ClearsAtMostOnce) {
  ProbeObjective objective(3.0);
  int clears = 0;
  objective.cleared.connect([&] { ++clears; });
  EXPECT_FALSE(objective.has_fired());
  objective.clear();
  objective.clear();
  EXPECT_EQ(clears, 1);
  EXPECT_TRUE(objective.has_fired());
}

TEST(LevelObjective, WholeTargetCutsTowardZero) {
  EXPECT_EQ(ProbeObjective(8.9).whole_target(), 8);
  // Tells cutting from rounding down, which would give -3.
  EXPECT_EQ(ProbeObjective(-2.5).whole_target(), -2);
  EXPECT_EQ(ProbeObjective().whole_target(), 0);
}

}  // namespace
