// Behind the home screen the game plays itself: the autoplayer's endless round in the
// current room, silent, recorded nowhere, begun again after each hit, while the menu works.
#include "game/scenes/home_backdrop.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/render/camera_3d.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/arena_fixture.hpp"
#include "game/arena/room_presets.hpp"
#include "game/autoplay/room_bounds.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/home_screen.hpp"

using game::find_named;

namespace {

struct HomeBackdropTest : ArenaFixture {
  game::HomeBackdrop* open_home() {
    tree.set_current_scene(game::make_home_scene(tree), "home");
    return find_named<game::HomeBackdrop>(*tree.current_scene(), "HomeBackdrop");
  }
};

TEST_F(HomeBackdropTest, TheAutoplayerPlaysBehindTheMenuSilentAndUnrecordedRoundAfterRound) {
  // Last played: the bots level. The backdrop plays endless in its room all the same.
  game::HomeScreen::choose_level(state(), "level_7");
  // A crowded start, so that a hit comes soon.
  tree.os().set_args({"--balls=60"});
  game::HomeBackdrop* backdrop = open_home();
  ASSERT_NE(backdrop, nullptr);
  ASSERT_NE(backdrop->arena(), nullptr);
  engine::Node* home = tree.current_scene();
  EXPECT_EQ(engine::Camera3D::current_in(tree), backdrop->camera());
  EXPECT_EQ(state().phase, game::Phase::PLAYING);
  EXPECT_TRUE(tree.get_nodes_in_group("bots").empty());
  EXPECT_EQ(backdrop->arena()->player()->camera_rig(), nullptr);

  int steps = 0;
  while (!state().is_game_over() && steps < 60 * 120) {
    frames(1);
    ++steps;
  }
  ASSERT_TRUE(state().is_game_over());
  // "restart" is the player's key for the player's rounds: the home screen stays.
  press_key(SDLK_r);
  frames(1);
  EXPECT_EQ(tree.current_scene(), home);
  frames(static_cast<int>(game::HomeBackdrop::NEXT_ROUND_DELAY * 60) + 3);
  EXPECT_EQ(backdrop->rounds_started(), 2);
  EXPECT_EQ(state().phase, game::Phase::PLAYING);
  EXPECT_EQ(engine::Camera3D::current_in(tree), backdrop->camera());

  EXPECT_EQ(services->player_stats.rounds_played, 0);
  EXPECT_EQ(effect_plays("wall_hit") + effect_plays("ball_hit") + effect_plays("throw"), 0);
  EXPECT_EQ(voice_plays("near_miss") + voice_plays("round_start"), 0);
}

TEST_F(HomeBackdropTest, TheMenuStartsARoundAndTheBackdropLetsGoOfItsControls) {
  tree.os().set_args({"--balls=20"});
  open_home();
  frames(120);
  // Enter on the focused Play Endless button.
  press_key(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), game::ARENA_SCENE_NAME);
  EXPECT_EQ(state().round_owner, game::RoundOwner::PLAYER);
  for (const char* action : {"move_left", "move_right", "move_forward", "move_back", "sprint",
                             "dodge_duck", "dodge_jump"})
    EXPECT_FALSE(tree.input().is_action_pressed(action)) << action;
}

TEST(HomeBackdropCamera, ItStandsBehindThePlayerFromTheRingInsideTheRoom) {
  const glm::vec3 facing(0.0f, 0.0f, 1.0f);  // the ring on the -z wall
  const game::RoomPreset large = game::RoomPresets::get_preset("Classic", "Large");
  const glm::vec3 spot_in_large = game::HomeBackdrop::camera_spot(
      {0, 1, 0}, facing, game::RoomBounds(large.footprint, static_cast<float>(large.height), 1.0f));
  EXPECT_NEAR(spot_in_large.z, game::HomeBackdrop::CAMERA_BACK, 1e-4f);
  EXPECT_NEAR(spot_in_large.y, 1.0f + game::HomeBackdrop::CAMERA_UP, 1e-4f);
  // In the small room, near the back wall: kept inside it and under the ceiling.
  const game::RoomPreset preset = game::RoomPresets::get_preset("Classic", "Small");
  const game::RoomBounds room(preset.footprint, static_cast<float>(preset.height), 1.0f);
  const glm::vec3 spot = game::HomeBackdrop::camera_spot({6, 3, 5}, facing, room);
  EXPECT_GE(room.wall_distance({spot.x, spot.z}), game::HomeBackdrop::CAMERA_MARGIN - 1e-4f);
  EXPECT_LE(spot.y, preset.height - game::HomeBackdrop::CAMERA_MARGIN + 1e-4f);

  // Turned so that the player shows off the middle: at the left edge for a share of 1.
  EXPECT_EQ(game::HomeBackdrop::side_turn(75.0f, 16.0f / 9.0f, 0.0f), 0.0f);
  const float edge = game::HomeBackdrop::side_turn(90.0f, 1.0f, 1.0f);
  EXPECT_NEAR(edge, glm::radians(45.0f), 1e-4f);
  EXPECT_LT(game::HomeBackdrop::side_turn(90.0f, 1.0f, 0.75f), edge);
}

}  // namespace
