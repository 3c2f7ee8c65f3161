/*
 * Checks how the start-up arguments choose the scene the game opens with. The plain tests fill a
 * fresh tree with bare nodes and set the arguments before opening, since the choice is read from
 * them. The level tests run on the game fixture, because an unlocked level depends on recorded
 * progress and leaves its choices in the game state.
 */
#include "game/scenes/scene_registry.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "game/ui/home_screen.hpp"
#include "support/game_fixture.hpp"

namespace {

// A tree with two scenes of its own, opened through the game's first-scene rule.
std::string opened_with(std::vector<std::string> args) {
  // A tree for each call keeps the arguments of one case out of the next.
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
  // A name that is not registered and an empty one both fall back to the first scene instead of
  // failing.
  EXPECT_EQ(opened_with({"--scene=missing"}), game::FIRST_SCENE);
  EXPECT_EQ(opened_with({"--scene="}), game::FIRST_SCENE);
}

TEST(SceneRegistry, TheRoomViewIsRegistered) {
  engine::SceneTree tree;
  game::register_scenes(tree);
  EXPECT_TRUE(tree.has_scene("room_view"));
}

namespace {

// The level argument: straight into an unlocked level, the home screen for a locked one.
struct LevelArgumentStart : test_support::GameFixture {
  // Arguments go in before the open. Stderr is captured until after the frame, so a message from
  // either step lands in errors.
  std::string open_with(std::vector<std::string> args) {
    tree.register_scene(game::FIRST_SCENE,
                        [](engine::SceneTree&) { return std::make_unique<engine::Node>(); });
    tree.register_scene(game::HomeScreen::ARENA_SCENE_PATH,
                        [](engine::SceneTree&) { return std::make_unique<engine::Node>(); });
    tree.os().set_args(args);
    testing::internal::CaptureStderr();
    game::open_first_scene(tree);
    tree.frame(1.0 / 60.0);
    errors = testing::internal::GetCapturedStderr();
    return tree.current_scene_name();
  }
  std::string errors;
};

TEST_F(LevelArgumentStart, AnUnlockedLevelOpensAsIfChosenAtHome) {
  // Clearing level 5 is what unlocks level 6; the next test records no clear and finds level 7
  // locked.
  services->level_progress.record_clear("level_5", 100.0);
  EXPECT_EQ(open_with({"--", "--level=6"}), game::HomeScreen::ARENA_SCENE_PATH);
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(state().campaign_mode);
  EXPECT_EQ(state().selected_level_id, "level_6");
  EXPECT_EQ(state().room_shape_name, "Corridor");
  EXPECT_EQ(state().difficulty_preset_name, "Medium");
}

TEST_F(LevelArgumentStart, ALockedLevelIsRefusedInOneLineAndHomeOpens) {
  EXPECT_EQ(open_with({"--", "--level=7"}), game::FIRST_SCENE);
  // The whole text is compared, so a second line or a missing line end would fail.
  EXPECT_EQ(errors, "dodgeroom: Level 7 is locked: clear Level 6 to unlock it\n");
  EXPECT_FALSE(state().campaign_mode);
}

}  // namespace
