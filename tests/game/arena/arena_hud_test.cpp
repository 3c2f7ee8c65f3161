// The arena with the real overlay: its requests, its on-screen controls and the wave
// announcements.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/animation/animation_player.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/movement_mode.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/text_format.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using game::Arena;
using game::Phase;

using ArenaHudTest = ArenaFixture;

// The overlay's signals are emitted directly, so this covers the wiring from the HUD to the arena
// without going through its buttons. Apart from the throw, each effect is checked straight after
// its emit with no frame in between, so the handlers must do their work at once.
TEST_F(ArenaHudTest, TheOverlaysRequestsReachTheArena) {
  Arena* arena = open();
  game::HUD* hud = arena->hud();
  ASSERT_NE(hud, nullptr);

  hud->room_size_change_requested.emit("Huge");
  EXPECT_NEAR(arena->room_builder()->ball_spawner()->global_position().z, -15.1f, 1e-3);
  EXPECT_NEAR(arena->player()->room_scale(), 1.6f, 1e-6);
  hud->room_shape_change_requested.emit("Corridor");
  EXPECT_EQ(state().room_shape_name, "Corridor");
  // While aiming, the waiting ball has to move along with the spawner when the room changes shape,
  // or the throw would start from the old place.
  EXPECT_NEAR(arena->first_ball()->global_position().z,
              arena->room_builder()->ball_spawner()->global_position().z, 1e-4);
  hud->room_skin_change_requested.emit("none");
  EXPECT_EQ(state().room_skin_name, "none");
  hud->character_skin_change_requested.emit("robot");
  EXPECT_EQ(state().character_skin_name, "robot");
  ASSERT_EQ(arena->player()->mesh()->child_count(), 1u);
  EXPECT_EQ(arena->player()->mesh()->child(0)->name(), "robot");
  // For the ball the skin is put into the state first and the request follows. The check then
  // looks at the ball's own material, which shows that the ball already in the room was repainted.
  state().set_ball_skin("none");
  hud->ball_skin_change_requested.emit("none");
  EXPECT_EQ(arena->first_ball()->mesh->material->albedo_texture, nullptr);
  hud->view_toggle_requested.emit();
  EXPECT_EQ(arena->player()->view_mode(), game::ViewMode::FIRST_PERSON);

  // The throw comes last because it ends the aiming phase that the checks above take place in.
  hud->throw_requested.emit();
  EXPECT_EQ(state().phase, Phase::PLAYING);
  EXPECT_GT(glm::length(arena->first_ball()->travel_velocity), 0.0f);
}

TEST_F(ArenaHudTest, TheSettingsArrowsChangeTheCharacterAtOnce) {
  Arena* arena = open();
  auto* settings = arena->hud()->get_node<game::SettingsPanel>("SettingsPanel");
  ASSERT_NE(settings, nullptr);
  settings->open();
  auto* next = game::find_named<engine::Button>(*settings, "NextCharacterButton");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(arena->player()->mesh()->child(0)->name(), "chibi");
  next->pressed.emit();  // the folders are chibi, mixamo_default, robot
  EXPECT_EQ(state().character_skin_name, "mixamo_default");
  EXPECT_EQ(arena->player()->mesh()->child(0)->name(), "mixamo_default");
  EXPECT_NE(arena->player()->animation_player(), nullptr);
  // The second press goes on from where the first ended: chibi, then mixamo_default, then robot.
  next->pressed.emit();
  EXPECT_EQ(arena->player()->mesh()->child(0)->name(), "robot");
  ASSERT_NE(arena->player()->animation_player(), nullptr);
  // The animation player must hang under the model now shown. One kept from the previous character
  // would be driving a model that has been replaced.
  EXPECT_EQ(arena->player()->animation_player()->parent(), arena->player()->mesh()->child(0));
  EXPECT_FLOAT_EQ(arena->player()->character_native_offset(), 0.0f);
}

TEST_F(ArenaHudTest, NothingThrowsWhileAnOverlayIsOpen) {
  Arena* arena = open();
  auto* settings = arena->hud()->get_node<game::SettingsPanel>("SettingsPanel");
  ASSERT_NE(settings, nullptr);
  settings->open();
  ASSERT_TRUE(arena->hud()->is_overlay_open());
  // Both ways to throw are tried under the open panel, the key and the HUD's request, and neither
  // may leave the aiming phase. The same key throws once the panel is closed, so it was the
  // overlay that held it back.
  press_key(SDLK_t);
  arena->hud()->throw_requested.emit();
  EXPECT_EQ(state().phase, Phase::AIMING);
  settings->close();
  press_key(SDLK_t);
  EXPECT_EQ(state().phase, Phase::PLAYING);
}

TEST_F(ArenaHudTest, ThePlayerGetsTheOnScreenControls) {
  Arena* arena = open();
  game::HUD* hud = arena->hud();
  ASSERT_NE(hud->touch_joystick, nullptr);
  // These compare pointers: the player must read the very controls the HUD shows, since an equal
  // but separate stick or button would not see the touches.
  EXPECT_EQ(arena->player()->movement_mode()->touch_joystick, hud->touch_joystick);
  EXPECT_EQ(arena->player()->movement_mode()->sprint_button, hud->sprint_button);
  EXPECT_EQ(arena->player()->jump_button, hud->jump_button);
  EXPECT_EQ(arena->player()->duck_button, hud->duck_button);
}

TEST_F(ArenaHudTest, APressOnTheOnScreenControlsNeverThrows) {
  // The touch screen is reported before the arena opens, so the HUD already knows of it when the
  // first frame decides whether to show the controls.
  tree.input().set_touch_screen_reported(true);
  Arena* arena = open();
  frames(1);  // the HUD shows its controls
  // The rectangles read below are meaningful once the layout has run, so it is brought up to date
  // first.
  ui.ensure_layout();
  game::HUD* hud = arena->hud();
  const glm::vec2 stick = hud->touch_joystick->global_rect().center();
  const glm::vec2 jump = hud->jump_button->global_rect().center();
  ASSERT_TRUE(hud->is_point_over_touch_controls(stick));
  // This point is halfway across and 30% down, for example (640, 216) in a 1280 by 720 viewport.
  // It shows that the HUD's test can also answer no, so the yes for the stick means something.
  const glm::vec2 clear_of_controls = ui.viewport_size() * glm::vec2(0.5f, 0.3f);
  ASSERT_FALSE(hud->is_point_over_touch_controls(clear_of_controls));

  // A click on the stick is the stick's: it neither throws nor takes the pointer.
  click(engine::MouseButton::LEFT, stick);
  engine::InputEventScreenTouch touch(0, true, jump);
  tree.input_event(touch);
  EXPECT_EQ(state().phase, Phase::AIMING);
  EXPECT_EQ(tree.input().mouse_mode(), engine::MouseMode::VISIBLE);
  // Even a press that no control took is no throw when it lies over one; it only takes
  // the pointer for looking around.
  engine::InputEventMouseButton unclaimed(engine::MouseButton::LEFT, true, stick);
  // Handing the press straight to the arena at the unhandled stage goes around the user interface,
  // which would otherwise let the stick claim it.
  arena->propagate_input(unclaimed, /*unhandled_stage=*/true);
  EXPECT_EQ(state().phase, Phase::AIMING);
  ASSERT_EQ(tree.input().mouse_mode(), engine::MouseMode::CAPTURED);
  // The hidden pointer points at nothing: its click throws, wherever it was left.
  click(engine::MouseButton::LEFT, stick);
  EXPECT_EQ(state().phase, Phase::PLAYING);
}

TEST_F(ArenaHudTest, AWaveIsCountedDownAndAnnounced) {
  Arena* arena = open();
  arena->on_throw_requested();
  // With the ramp off, the difficulty step comes from step_to below, so the wave number and the
  // ball count stay predictable.
  state().ramp_enabled = false;
  arena->player()->remove_from_group("player");
  auto* countdown = arena->hud()->get_node<engine::Label>("CountdownLabel");
  auto* banner = arena->hud()->get_node<engine::Label>("WaveBanner");
  ASSERT_NE(countdown, nullptr);
  ASSERT_NE(banner, nullptr);

  // The speed is left at step_to's default of 1.25, which is where the "x1.25" in the banner comes
  // from. The target of 2 gives both the wave number and the "x2".
  step_to(2);
  EXPECT_TRUE(countdown->visible());
  EXPECT_EQ(countdown->text(), "Wave 2 incoming...");
  EXPECT_FALSE(banner->visible());
  while (arena->wave_in_progress()) frames(1);
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(banner->text(), "Wave 2 \u2014 Balls x2, Speed x1.25!");
  // The ball thrown at the start is still in play and the wave adds one more, which makes the
  // target of two.
  EXPECT_EQ(balls().size(), 2u);
}

// The cross marks where the view aims: while aiming, and in first person during play.
TEST_F(ArenaHudTest, TheCrosshairShowsWhereAimingIsGuessworkWithoutIt) {
  Arena* arena = open();
  auto* cross = arena->hud()->get_node<engine::Control>("Crosshair");
  ASSERT_NE(cross, nullptr);
  frames(1);
  ui.ensure_layout();
  EXPECT_TRUE(cross->visible());
  EXPECT_EQ(cross->global_rect().center(), ui.viewport_size() * 0.5f);
  EXPECT_EQ(ui.control_at(ui.viewport_size() * 0.5f), nullptr) << "it takes no click";
  arena->hud()->get_node<game::SettingsPanel>("SettingsPanel")->open();
  // The cross is shown or hidden during a frame, so one has to pass after each change before its
  // visibility is checked.
  frames(1);
  EXPECT_FALSE(cross->visible());
  arena->hud()->get_node<game::SettingsPanel>("SettingsPanel")->close();

  arena->on_throw_requested();
  state().ramp_enabled = false;
  frames(1);
  EXPECT_FALSE(cross->visible()) << "third person during play";
  arena->player()->cycle_view();
  frames(1);
  EXPECT_TRUE(cross->visible()) << "first person during play";
  press_key(SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(cross->visible()) << "paused";
  // The second Escape ends the pause. The view is still first person, where the cross was showing
  // during play, so its absence after the hit comes from the round being over.
  press_key(SDLK_ESCAPE);
  state().register_hit();
  frames(1);
  EXPECT_FALSE(cross->visible()) << "the round is over";
}

// The campaign line and the stats line tell of the same moment in every frame.
TEST_F(ArenaHudTest, TheCampaignLineAndTheStatsLineAgreeOnTheScore) {
  // Campaign mode and the level are set before the arena opens, because its start-up reads them to
  // pick the objective.
  state().campaign_mode = true;
  state().selected_level_id = "level_5";
  Arena* arena = open();
  arena->on_throw_requested();
  // The fields are written directly instead of through step_to, so the test itself emits no
  // difficulty event here.
  state().target_ball_count = 8;
  state().speed_multiplier = 3.0;
  auto* stats = arena->hud()->get_node<engine::Label>("StatsLabel");
  auto* status = arena->hud()->get_node<engine::Label>("StatsLabel/LevelStatusLabel");
  // Checking after each of 30 frames, rather than once at the end, exposes a label that lags one
  // frame behind the score.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    const double score = state().score;
    // The two lines round differently: a score of 12.3 reads "Score: 12.3 " in the stats and
    // "Score: 12 / 1500" in the campaign line. Both are compared with the same value, read after
    // the frame has finished.
    EXPECT_NE(stats->text().find(game::format_text("Score: %.1f ", score)), std::string::npos);
    EXPECT_EQ(status->text(), game::format_text("Score: %.0f / 1500", score));
  }
}

}  // namespace
