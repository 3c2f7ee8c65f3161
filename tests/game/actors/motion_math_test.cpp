/*
 * Checks the helpers that step a value towards a target without overshoot and read a heading out
 * of a rotation.
 */
#include "game/actors/motion_math.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

using game::move_toward;
using game::yaw_of;

TEST(MoveToward, StepsAlongTheStraightLineAndStopsAtTheTarget) {
  const glm::vec3 from(0.0f), to(3.0f, 0.0f, 4.0f);
  // The target is 5 away, so a step of 1 lands on (0.6, 0, 0.8).
  const glm::vec3 step = move_toward(from, to, 1.0f);
  EXPECT_NEAR(glm::length(step), 1.0f, 1e-6f);
  EXPECT_NEAR(step.x / step.z, 0.75f, 1e-6f);
  EXPECT_EQ(move_toward(from, to, 5.0f), to);
  EXPECT_EQ(move_toward(from, to, 50.0f), to);
  // Start and target coincide, so there is no direction to normalise; the result must still be the
  // target, not NaN.
  EXPECT_EQ(move_toward(to, to, 0.0f), to);
}

TEST(MoveToward, ScalarMovesEitherWayWithoutOvershoot) {
  EXPECT_FLOAT_EQ(move_toward(0.0f, 1.0f, 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(move_toward(1.0f, 0.0f, 0.1f), 0.9f);
  EXPECT_FLOAT_EQ(move_toward(0.95f, 1.0f, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(move_toward(0.05f, 0.0f, 0.1f), 0.0f);
}

TEST(YawOf, ReadsTheTurnAboutTheVerticalEvenWhenPitched) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f), side(1.0f, 0.0f, 0.0f);
  for (float yaw : {0.0f, 0.5f, -1.2f, 3.0f}) {
    const glm::quat turned = glm::angleAxis(yaw, up);
    EXPECT_NEAR(yaw_of(turned), yaw, 1e-5f) << yaw;
    // The pitch stands on the right of the product, so it turns about the already yawed side axis
    // and leaves the heading as it was.
    EXPECT_NEAR(yaw_of(turned * glm::angleAxis(0.7f, side)), yaw, 1e-5f) << yaw;
  }
}
