#include "game/scenes/scene_registry.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

namespace {

// A tree with two scenes of its own, opened through the game's first-scene rule.
std::string opened_with(std::vector<std::string> args) {
  engine::SceneTree tree;
  tree.register_scene(game::FIRST_SCENE,
                      [](engine::SceneTree&) { return std::make_unique<engine::Node>(); });
  tree.register_scene("other", [](engine::SceneTree&) { return std::make_unique<engine::Node>(); });
  tree.os().set_args(args);
  if (!game::open_first_scene(tree)) return "";
  tree.frame(1.0 / 60.0);
  return tree.current_scene_name();
}

}  // namespace

TEST(SceneRegistry, SceneArgumentPicksARegisteredSceneElseTheFirst) {
  EXPECT_EQ(opened_with({}), game::FIRST_SCENE);
  EXPECT_EQ(opened_with({"--scene=other"}), "other");
  EXPECT_EQ(opened_with({"--autostart", "--scene=other"}), "other");
  EXPECT_EQ(opened_with({"--scene=missing"}), game::FIRST_SCENE);
  EXPECT_EQ(opened_with({"--scene="}), game::FIRST_SCENE);
}

TEST(SceneRegistry, TheRoomViewIsRegistered) {
  engine::SceneTree tree;
  game::register_scenes(tree);
  EXPECT_TRUE(tree.has_scene("room_view"));
}
