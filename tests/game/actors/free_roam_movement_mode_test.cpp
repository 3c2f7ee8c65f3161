/*
 * Checks that free-roam walking takes the held keys straight to the world axes at 4 units per
 * second, whatever the camera's yaw or the sprint action.
 */
#include "game/actors/free_roam_movement_mode.hpp"

#include <gtest/gtest.h>

#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/input_bindings.hpp"

TEST(FreeRoamMovementMode, WalksAlongTheWorldAxesIgnoringTheCameraAndSprint) {
  engine::SceneTree tree;
  game::install_input_bindings(tree.input().map());
  auto& player = *tree.root().emplace_child<engine::Node3D>("Player");
  player.emplace_child<engine::Node3D>("CameraRig")->rotation =
      glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
  auto& mode = *player.emplace_child<game::FreeRoamMovementMode>();

  tree.input().action_press("move_right");
  tree.input().action_press("move_forward");
  tree.input().action_press("sprint");
  const glm::vec3 v = mode.get_horizontal_velocity(1.0 / 60.0);
  EXPECT_FLOAT_EQ(v.x, 4.0f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.z, -4.0f);
  // The diagonal is not shortened: each axis gets its full 4, so the length is 4 x sqrt(2) =
  // 5.657.
  EXPECT_NEAR(glm::length(v), 5.657f, 1e-3f);
}
