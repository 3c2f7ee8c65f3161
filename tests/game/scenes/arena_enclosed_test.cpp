/*
 * Builds the arena scene directly and also reaches it through the scene registry, as the game does
 * at start. The registry tests register the scenes, ask for one and then run frames before looking
 * at the current scene. The command-line arguments decide which scene opens and whether play
 * starts at once.
 */
#include "game/scenes/arena_enclosed.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera_3d.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/room_builder.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using ArenaEnclosedTest = ArenaFixture;

TEST_F(ArenaEnclosedTest, TheShippedSceneHasEveryPartAndAims) {
  auto arena = game::make_arena_enclosed_scene(tree);
  auto* root = dynamic_cast<game::Arena*>(arena.get());
  // Fatal, because the lines below go through this pointer.
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->aim_and_throw_enabled);
  EXPECT_NE(root->get_node<game::Ball>("Ball"), nullptr);
  auto* player = root->get_node<game::Player>("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->camera_rig(), nullptr);
  EXPECT_NE(root->get_node<game::RoomBuilder>("RoomBuilder"), nullptr);
  EXPECT_NE(root->get_node<engine::Camera3D>("OverviewCamera"), nullptr);
}

TEST_F(ArenaEnclosedTest, WithAutostartTheGameGoesFromHomeToTheArenaAndThrowsAtOnce) {
  tree.os().set_args({"--autostart"});
  game::register_scenes(tree);
  EXPECT_TRUE(tree.has_scene("ball"));
  ASSERT_TRUE(game::open_first_scene(tree));
  // One frame after opening, the first scene is still the current one. Autostart moves on to the
  // arena by the second frame, so the two checks need a frame each.
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), game::FIRST_SCENE);
  frames(1);
  auto* arena = dynamic_cast<game::Arena*>(tree.current_scene());
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(state().phase, game::Phase::PLAYING);
  EXPECT_GT(glm::length(arena->first_ball()->travel_velocity), 0.0f);
  // The player's camera is the one that shows, not the overview.
  EXPECT_EQ(engine::Camera3D::current_in(tree), arena->player()->camera_rig()->camera());
}

TEST_F(ArenaEnclosedTest, ASceneArgumentOpensAnotherRegisteredScene) {
  tree.os().set_args({"--scene=ball"});
  game::register_scenes(tree);
  ASSERT_TRUE(game::open_first_scene(tree));
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), "ball");
  // A name that is not a scene falls back to the first scene.
  tree.os().set_args({"--scene=nowhere"});
  // The scenes stay registered, so only the arguments change between the two openings.
  ASSERT_TRUE(game::open_first_scene(tree));
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), game::FIRST_SCENE);
}

TEST_F(ArenaEnclosedTest, BallSceneIsAFreshBall) {
  game::register_scenes(tree);
  // The "ball" scene has no arena around it: its root is the Ball itself, which the cast below
  // checks.
  ASSERT_TRUE(tree.change_scene("ball"));
  frames(1);
  EXPECT_NE(dynamic_cast<game::Ball*>(tree.current_scene()), nullptr);
}

}  // namespace
