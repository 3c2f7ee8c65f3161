// Each option of the Options screen acts at once on what it names.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/core/frame_stats.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/render/camera_3d.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/audio/audio_mix.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using game::Arena;
using game::AudioMix;

class OptionsEffectTest : public ArenaFixture {
 protected:
  OptionsEffectTest() {
    tree.provide<engine::FrameStats>(&frame_stats);
    tree.provide<engine::DisplayState>(&display);
  }
  ~OptionsEffectTest() override {
    tree.provide<engine::FrameStats>(nullptr);
    tree.provide<engine::DisplayState>(nullptr);
  }
  game::GameOptions& options() { return services->settings.options; }
  glm::vec2 look_after_motion(Arena* arena, glm::vec2 motion) {
    game::CameraRig* rig = arena->player()->camera_rig();
    rig->apply_pending_look();
    engine::InputEventMouseMotion e({600, 300}, motion);
    tree.input_event(e);
    return rig->pending_look_delta();
  }
  engine::FrameStats frame_stats;
  engine::DisplayState display;
};

TEST_F(OptionsEffectTest, VolumesSetEveryLevelAtOnceAndTheMusicStepsBackUnderAVoice) {
  Arena* arena = open();
  arena->on_throw_requested();  // speaks "round_start" and plays "throw"
  ASSERT_FALSE(audio.oneshot_volumes.empty());
  EXPECT_FLOAT_EQ(audio.oneshot_volumes.back(), AudioMix::EFFECTS_LEVEL);
  options().master_volume = 0.5f;
  options().effects_volume = 0.6f;
  options().music_volume = 0.4f;
  frames(1);
  services->sound_effects.play("throw");
  EXPECT_FLOAT_EQ(audio.oneshot_volumes.back(), 0.5f * 0.6f * AudioMix::EFFECTS_LEVEL);
  EXPECT_FLOAT_EQ(AudioMix::voice(options()), 0.5f * 0.6f * AudioMix::VOICE_LEVEL);
  EXPECT_FLOAT_EQ(AudioMix::music(options(), false), 0.5f * 0.4f * AudioMix::MUSIC_LEVEL);
  EXPECT_FLOAT_EQ(AudioMix::music(options(), true),
                  0.5f * 0.4f * AudioMix::MUSIC_LEVEL * AudioMix::MUSIC_UNDER_VOICE);
  // Every level stays below full scale even with every volume up.
  const game::GameOptions loudest;
  for (float level : {AudioMix::music(loudest, false), AudioMix::effects(loudest),
                      AudioMix::voice(loudest)})
    EXPECT_LT(level, 1.0f);
}

TEST_F(OptionsEffectTest, SensitivityAndInvertShapeTheMouseLook) {
  Arena* arena = open();
  const glm::vec2 plain = look_after_motion(arena, {10, 10});
  options().mouse_sensitivity = 2.0f;
  EXPECT_EQ(look_after_motion(arena, {10, 10}), plain * 2.0f);
  options().invert_look = true;
  EXPECT_EQ(look_after_motion(arena, {10, 10}), plain * glm::vec2(2.0f, -2.0f));
  options().vertical_sensitivity = 0.5f;
  EXPECT_EQ(look_after_motion(arena, {10, 10}), plain * glm::vec2(2.0f, -1.0f));
}

// "Only while captured": the free pointer moves over the screen without turning the view.
TEST_F(OptionsEffectTest, MouseLookCanWaitForTheCapturedPointer) {
  Arena* arena = open();
  tree.input().set_mouse_mode(engine::MouseMode::VISIBLE);
  EXPECT_NE(look_after_motion(arena, {10, 0}), glm::vec2(0.0f)) << "today's rule: always";
  options().mouse_look_captured_only = true;
  EXPECT_EQ(look_after_motion(arena, {10, 0}), glm::vec2(0.0f));
  tree.input().set_mouse_mode(engine::MouseMode::CAPTURED);
  EXPECT_NE(look_after_motion(arena, {10, 0}), glm::vec2(0.0f));
}

TEST_F(OptionsEffectTest, FieldOfViewIsTheCamerasAtTheNextStep) {
  Arena* arena = open();
  options().field_of_view = 100.0f;
  frames(1);
  EXPECT_FLOAT_EQ(arena->player()->camera_rig()->camera()->fov, 100.0f);
}

// Automatic shows the stick and buttons where there is a touch screen: one the system
// reports, or from the first touch on. Always and Never do as they say on any device.
TEST_F(OptionsEffectTest, TouchControlsFollowTheChoiceAndTheTouchScreen) {
  using game::TouchControls;
  Arena* arena = open();
  game::HUD* hud = arena->hud();
  auto shown = [&] {
    frames(1);
    const bool stick = hud->touch_joystick->visible();
    EXPECT_EQ(hud->jump_button->visible(), stick);
    EXPECT_EQ(hud->is_point_over_touch_controls(hud->touch_joystick->global_rect().center()),
              stick);
    return stick;
  };
  EXPECT_EQ(options().touch_controls, TouchControls::AUTOMATIC);
  EXPECT_FALSE(shown()) << "a desktop without a touch screen";
  options().touch_controls = TouchControls::ALWAYS;
  EXPECT_TRUE(shown());
  options().touch_controls = TouchControls::AUTOMATIC;
  tree.input().set_touch_screen_reported(true);
  EXPECT_TRUE(shown()) << "the system reports a touch screen";
  options().touch_controls = TouchControls::NEVER;
  EXPECT_FALSE(shown());
  tree.input().set_touch_screen_reported(false);
  options().touch_controls = TouchControls::AUTOMATIC;
  EXPECT_FALSE(shown());
  engine::InputEventScreenTouch touch(0, true, ui.viewport_size() * 0.5f);
  tree.input_event(touch);
  EXPECT_TRUE(shown()) << "from the first touch on";
}

// The frame-time readout and full screen: the option switches them, and what F3 or F11
// switched becomes the option.
TEST_F(OptionsEffectTest, FrameTimeAndFullScreenFollowTheOptionAndTheKeys) {
  open();
  options().show_frame_time = true;
  options().fullscreen = true;
  frames(1);
  EXPECT_TRUE(frame_stats.show_on_screen);
  EXPECT_TRUE(display.fullscreen);
  frame_stats.show_on_screen = false;  // F3
  display.fullscreen = false;          // F11
  frames(1);
  EXPECT_FALSE(options().show_frame_time);
  EXPECT_FALSE(options().fullscreen);
  EXPECT_FALSE(frame_stats.show_on_screen);
}

// The view the player chose is the next round's.
TEST_F(OptionsEffectTest, TheChosenViewOutlivesTheRound) {
  Arena* arena = open();
  arena->player()->cycle_view();
  arena = open();
  EXPECT_EQ(arena->player()->view_mode(), game::ViewMode::FIRST_PERSON);
  EXPECT_FALSE(arena->player()->mesh()->visible);
}

}  // namespace
