// The autoplayer in a real arena: it plays through the input actions, never the body, its
// rounds stay out of the records, and it lets go of every action when it leaves.
#include "game/autoplay/autoplayer.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena_fixture.hpp"
#include "game/arena/room_builder.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/home_screen.hpp"

namespace {

using game::Autoplayer;
using game::find_named;
using game::Phase;

TEST(AutoplayerInputTest, MovementAndLookAreThePlayersOwnAxes) {
  // Camera looking along -z (yaw 0): world +x is "right", world +z is "back".
  glm::vec2 m = Autoplayer::movement_input({1.0f, 0.0f}, 0.0f);
  EXPECT_NEAR(m.x, 1.0f, 1e-5f);
  EXPECT_NEAR(m.y, 0.0f, 1e-5f);
  m = Autoplayer::movement_input({0.0f, 1.0f}, 0.0f);
  EXPECT_NEAR(m.y, 1.0f, 1e-5f);
  // Turned a quarter to the left (looking along -x): world -x is "forward".
  m = Autoplayer::movement_input({-1.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f);
  EXPECT_NEAR(m.x, 0.0f, 1e-5f);
  EXPECT_NEAR(m.y, -1.0f, 1e-5f);

  // A small error is closed in one step; a large one tilts the stick fully.
  const double dt = 1.0 / 60.0;
  glm::vec2 look = Autoplayer::look_input(0.01f, 0.0f, 2.5f, 1.6f, dt);
  EXPECT_NEAR(look.x, -0.01f / (2.5f * dt), 1e-4f);
  look = Autoplayer::look_input(-2.0f, 1.0f, 2.5f, 1.6f, dt);
  EXPECT_EQ(look, glm::vec2(1.0f, -1.0f));
  // Inverted: looking up is tilting down. A view that cannot tilt gets no tilt.
  EXPECT_EQ(Autoplayer::look_input(-2.0f, 1.0f, 2.5f, -1.6f, dt), glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(Autoplayer::look_input(0.0f, 1.0f, 2.5f, 0.0f, dt), glm::vec2(0.0f, 0.0f));
}

struct AutoplayerTest : ArenaFixture {
  game::Arena* open_autoplayed(const char* level_id) {
    game::HomeScreen::choose_level(state(), level_id);
    game::ArenaSceneOptions o;
    o.autoplay = true;
    return open(o);
  }
};

TEST_F(AutoplayerTest, ItThrowsWithWhateverPressThePlayerBoundToTheThrow) {
  for (engine::Binding only : {engine::Binding(engine::KeyBinding{SDLK_g}),
                               engine::Binding(engine::JoyButtonBinding{engine::JoyButton::Y})}) {
    tree.input().map().set_bindings("throw", {only});
    open_autoplayed("level_1");
    for (int steps = 0; steps < 600 && state().phase == Phase::AIMING; ++steps) frames(1);
    EXPECT_EQ(state().phase, Phase::PLAYING);
  }
}

TEST_F(AutoplayerTest, ItAimsThrowsAndClearsTheFirstLevelUnrecorded) {
  game::Arena* arena = open_autoplayed("level_1");
  ASSERT_EQ(state().phase, Phase::AIMING);
  const float start_yaw = arena->player()->camera_rig()->yaw();
  int steps = 0;
  while (state().phase == Phase::AIMING && steps < 600) {
    frames(1);
    ++steps;
  }
  ASSERT_EQ(state().phase, Phase::PLAYING) << "no throw in 10 s";
  // The view was turned with the stick before the throw.
  EXPECT_NE(arena->player()->camera_rig()->yaw(), start_yaw);
  EXPECT_GT(glm::length(arena->first_ball()->travel_velocity), 0.0f);

  while (!state().is_round_over() && steps < 60 * 60) {
    frames(1);
    ++steps;
  }
  EXPECT_EQ(state().phase, Phase::WON);
  // A round the player did not play is not the player's record.
  EXPECT_FALSE(services->level_progress.is_cleared("level_1"));
  EXPECT_EQ(services->player_stats.rounds_played, 0);
}

TEST_F(AutoplayerTest, InACrowdItRunsOnItsMovementActionsAndLetsGoWhenTheArenaGoes) {
  // Forty balls at once: standing still is not an option.
  tree.os().set_args({"--balls=40"});
  game::Arena* arena = open_autoplayed("level_2");
  const engine::Input& input = tree.input();
  int steps = 0;
  int moving_steps = 0;
  float travelled = 0.0f;
  while (steps < 600 && !state().is_round_over()) {
    const glm::vec3 before = arena->player()->global_position();
    frames(1);
    ++steps;
    const bool held =
        input.is_action_pressed("move_left") || input.is_action_pressed("move_right") ||
        input.is_action_pressed("move_forward") || input.is_action_pressed("move_back");
    const float step = glm::distance(before, arena->player()->global_position());
    travelled += step;
    // The body moves only on the movement actions.
    if (step > 0.01f) {
      EXPECT_TRUE(held || !arena->player()->is_on_floor()) << steps;
    }
    moving_steps += held;
  }
  EXPECT_GT(moving_steps, 60);
  EXPECT_GT(travelled, 5.0f);
  tree.set_current_scene(nullptr);
  for (const std::string& action : tree.input().map().actions())
    EXPECT_FALSE(tree.input().is_action_pressed(action)) << action;
}

TEST_F(AutoplayerTest, HeldInPlaceItHopsAndWalkingFreelyItDoesNot) {
  for (bool penned : {false, true}) {
    SCOPED_TRACE(penned ? "penned in" : "free");
    game::Arena* arena = open_autoplayed("level_1");
    for (int steps = 0; steps < 600 && state().phase == Phase::AIMING; ++steps) frames(1);
    ASSERT_EQ(state().phase, Phase::PLAYING);
    for (game::Ball* ball : balls()) ball->queue_free();
    // Away from the middle of the room, where it wants to go when nothing threatens it.
    game::Player& player = *arena->player();
    const glm::vec2 middle = arena->room_builder()->room_center();
    player.position = {middle.x + 3.0f, player.position.y, middle.y + 3.0f};
    if (penned) {
      // Four walls close around the body, too tall to hop over.
      auto* pen = arena->emplace_child<engine::StaticBody3D>("Pen");
      pen->collision_layer = game::RoomBuilder::ROOM_LAYER;
      pen->position = {player.position.x, 2.0f, player.position.z};
      for (glm::vec3 side :
           {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        const glm::vec3 size =
            side.x != 0.0f ? glm::vec3(0.2f, 4.0f, 2.0f) : glm::vec3(2.0f, 4.0f, 0.2f);
        pen->emplace_child<engine::CollisionShape3D>("Side",
                                                     std::make_shared<engine::BoxShape3D>(size))
            ->position = side * 0.65f;
      }
    }
    const glm::vec3 start = player.global_position();
    int hops = 0;
    bool was_pressed = false;
    float highest = start.y;
    for (int steps = 0; steps < 240; ++steps) {
      frames(1);
      const bool pressed = tree.input().is_action_pressed("dodge_jump");
      hops += pressed && !was_pressed;
      was_pressed = pressed;
      highest = std::max(highest, player.global_position().y);
    }
    ASSERT_TRUE(state().is_playing());
    const float walked =
        glm::distance(glm::vec2(start.x, start.z), glm::vec2(player.position.x, player.position.z));
    if (penned) {
      EXPECT_LT(walked, 0.5f);
      EXPECT_GE(hops, 2);
      EXPECT_GT(highest, start.y + 1.0f);
    } else {
      EXPECT_GT(walked, 2.0f);
      EXPECT_EQ(hops, 0);
      EXPECT_LT(highest, start.y + 0.05f);
    }
  }
}

TEST_F(AutoplayerTest, SprintAndDuckFollowItsChoiceWhetherTheyAreHeldOrSwitched) {
  for (bool toggled : {false, true}) {
    SCOPED_TRACE(toggled ? "switched by each press" : "held");
    services->settings.options.toggle_sprint = toggled;
    services->settings.options.toggle_duck = toggled;
    tree.os().set_args({"--balls=30"});
    game::Arena* arena = open_autoplayed("level_2");
    const auto* autoplayer = find_named<Autoplayer>(*arena, "Autoplayer");
    ASSERT_NE(autoplayer, nullptr);
    // Whenever a choice has stood for a whole duck's time, the body is where it says.
    std::vector<bool> ducks;
    int checked = 0;
    int agreed = 0;
    for (int steps = 0; steps < 900 && !state().is_round_over(); ++steps) {
      frames(1);
      if (!state().is_playing()) continue;
      ducks.push_back(autoplayer->choice().duck);
      constexpr size_t SETTLE = 12;
      if (ducks.size() < SETTLE) continue;
      if (!std::all_of(ducks.end() - SETTLE, ducks.end(),
                       [&](bool d) { return d == ducks.back(); }))
        continue;
      ++checked;
      agreed += arena->player()->duck_amount() == (ducks.back() ? 1.0f : 0.0f);
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(agreed, checked);
  }
}

}  // namespace
