/*
 * Checks how held keys, a stick and the camera's yaw become a horizontal velocity, first through
 * the static steps and then through a mode placed in a scene tree. The input is combined into a 2D
 * vector, turned by the yaw into a world direction, eased while sprinting and scaled to a speed.
 * The eased direction is kept between calls, so in the tree test each read of the velocity moves
 * it on by one step, and the order of the reads matters.
 */
#include "game/actors/camera_relative_movement_mode.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/input_bindings.hpp"

using game::CameraRelativeMovementMode;

namespace {

constexpr double STEP = 1.0 / 60.0;

void expect_vec_near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(CameraRelativeMovementMode, CombinesKeysWithTheStickAndShortensOnlyWithAStick) {
  struct Case {
    glm::vec2 keys;
    std::optional<glm::vec2> stick;
    float length;
  };
  // A combined input longer than 1 is cut back to 1 once a stick is present: (1, 0) with (0.5, 0)
  // ends at 1, not 1.5. A shorter one such as (0.3, 0.4) keeps its length of 0.5, so a partial
  // tilt walks slower.
  const Case cases[] = {
      {{1.0f, -1.0f}, std::nullopt, std::sqrt(2.0f)},  // keyboard diagonal stays long
      {{1.0f, -1.0f}, glm::vec2(0.0f), 1.0f},          // an idle stick still shortens it
      {{1.0f, 0.0f}, glm::vec2(0.5f, 0.0f), 1.0f},
      {{0.0f, 0.0f}, glm::vec2(0.3f, 0.4f), 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(glm::length(CameraRelativeMovementMode::combine_input(c.keys, c.stick)), c.length,
                1e-5f);
  }
  // With the stick attached a diagonal key pair walks at the plain speed.
  const glm::vec2 diagonal =
      CameraRelativeMovementMode::combine_input({1.0f, -1.0f}, glm::vec2(0.0f));
  const glm::vec3 v = CameraRelativeMovementMode::velocity_for(
      CameraRelativeMovementMode::turn_by_yaw(diagonal, 0.0f), false);
  EXPECT_NEAR(glm::length(v), 4.0f, 1e-5f);
}

TEST(CameraRelativeMovementMode, ForwardIsWhereATurnedNodeLooks) {
  // Forward is an input y of -1 because an unturned node looks along -z. Comparing with a real
  // node ties the sign of the yaw to the engine's own.
  for (float yaw : {0.0f, glm::half_pi<float>(), -2.0f}) {
    engine::Node3D pivot;
    pivot.rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    expect_vec_near(CameraRelativeMovementMode::turn_by_yaw({0.0f, -1.0f}, yaw), pivot.forward());
    expect_vec_near(CameraRelativeMovementMode::turn_by_yaw({1.0f, 0.0f}, yaw), pivot.right());
  }
}

TEST(CameraRelativeMovementMode, SprintEasesInOverAQuarterSecondWhileWalkingSnaps) {
  const glm::vec3 target(0.0f, 0.0f, -1.0f);
  glm::vec3 kept(0.0f);
  // While sprinting the direction moves 4 / 60 = 1/15 per step. After 14 steps the speed is 14/15
  // x 7.2 = 6.72, still under 7; the 15th step reaches the target.
  for (int step = 1; step <= 15; ++step) {
    kept = CameraRelativeMovementMode::next_direction(kept, target, true, STEP);
    if (step == 14) {
      EXPECT_LT(glm::length(CameraRelativeMovementMode::velocity_for(kept, true)), 7.0f);
    }
  }
  EXPECT_NEAR(glm::length(CameraRelativeMovementMode::velocity_for(kept, true)), 7.2f, 1e-4f);
  // Stopping while sprinting also takes time; walking follows at once.
  const glm::vec3 slowing =
      CameraRelativeMovementMode::next_direction(kept, glm::vec3(0.0f), true, STEP);
  EXPECT_NEAR(glm::length(slowing), 1.0f - 4.0f / 60.0f, 1e-5f);
  EXPECT_EQ(CameraRelativeMovementMode::next_direction(kept, glm::vec3(0.0f), false, STEP),
            glm::vec3(0.0f));
  EXPECT_NEAR(glm::length(CameraRelativeMovementMode::velocity_for(target, false)), 4.0f, 1e-5f);
}

TEST(CameraRelativeMovementMode, ReadsTheActionsAndThePivotInTheTree) {
  engine::SceneTree tree;
  game::install_input_bindings(tree.input().map());
  auto& player = *tree.root().emplace_child<engine::Node3D>("Player");
  auto& rig = *player.emplace_child<engine::Node3D>("CameraRig");
  auto& mode = *player.emplace_child<CameraRelativeMovementMode>();
  // A quarter turn about +y swings forward from -z to -x, so the expected velocities lie on the x
  // axis.
  rig.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));

  tree.input().action_press("move_forward");
  expect_vec_near(mode.get_horizontal_velocity(STEP), {-4.0f, 0.0f, 0.0f});
  // Walking keeps the full direction, so sprinting from a walk is at full speed at once.
  tree.input().action_press("sprint");
  expect_vec_near(mode.get_horizontal_velocity(STEP), {-7.2f, 0.0f, 0.0f}, 1e-4f);
  // Sprinting stops gradually, then starts from rest gradually.
  tree.input().action_release("move_forward");
  expect_vec_near(mode.get_horizontal_velocity(STEP), {-7.2f + 7.2f / 15.0f, 0.0f, 0.0f}, 1e-4f);
  tree.input().action_release("sprint");
  // Without sprint the kept direction snaps to zero, so the next sprint has to build up from rest:
  // one step gives 7.2 / 15 = 0.48.
  expect_vec_near(mode.get_horizontal_velocity(STEP), glm::vec3(0.0f));
  tree.input().action_press("sprint");
  tree.input().action_press("move_forward");
  expect_vec_near(mode.get_horizontal_velocity(STEP), {-7.2f / 15.0f, 0.0f, 0.0f}, 1e-4f);
}
