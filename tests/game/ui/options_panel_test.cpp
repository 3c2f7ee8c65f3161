/*
 * Drives the options panel as a player would, from the home screen by mouse and then by keyboard,
 * and checks each change in the stored options as well as in the text shown. The step functions
 * are tested first on their own, without a scene. The other tests share a fixture that loads the
 * real home scene, finds controls by name and sends input through the tree. The Controls page
 * opens from the options panel and writes to the bindings in the same settings service.
 */
#include "game/ui/options_panel.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/ui/controls_panel.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/home_screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

using game::find_named;
using game::GameOptions;
using game::OptionsPanel;

// Each step moves by a fixed amount and stops at the end of its range instead of wrapping. For
// volume, 0.04 - 0.1 would be -0.06, so the result is 0.
TEST(OptionsSteps, StepWithinTheirRangesOnTheirGrids) {
  EXPECT_FLOAT_EQ(OptionsPanel::step_volume(1.0f, 1), 1.0f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_volume(1.0f, -1), 0.9f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_volume(0.04f, -1), 0.0f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_volume(0.0f, -1), 0.0f);
  float v = 1.0f;
  // Seven steps down from 1.0 must read as 30%. Subtracting 0.1 repeatedly in floats gathers a
  // small error, which the text must not show.
  for (int i = 0; i < 7; ++i) v = OptionsPanel::step_volume(v, -1);
  EXPECT_EQ(OptionsPanel::volume_text(v), "30%") << "no drift after many steps";
  EXPECT_FLOAT_EQ(OptionsPanel::step_sensitivity(1.0f, 1), 1.25f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_sensitivity(0.25f, -1), 0.25f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_sensitivity(3.0f, 1), 3.0f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_field_of_view(75.0f, 1), 80.0f);
  EXPECT_FLOAT_EQ(OptionsPanel::step_field_of_view(110.0f, 1), 110.0f);
  EXPECT_EQ(OptionsPanel::sensitivity_text(1.25f), "x1.25");
  // The two escaped bytes are the degree sign in UTF-8.
  EXPECT_EQ(OptionsPanel::field_of_view_text(75.0f), "75\xC2\xB0");
}

class OptionsPanelTest : public test_support::ScreenFixture {
 protected:
  OptionsPanelTest() {
    // One effect folder with one file is listed before sound is turned on. The mouse test expects
    // a volume step to add one entry to oneshot_plays.
    resources.set_listing("assets/audio/sfx", {"countdown_tick/"});
    resources.set_listing("assets/audio/sfx/countdown_tick", {"tick.ogg"});
    with_sound();
    tree.register_scene(game::HomeScreen::SCENE_NAME, &game::make_home_scene);
    tree.change_scene(game::HomeScreen::SCENE_NAME);
    frames();
  }
  engine::Node& home() { return *tree.current_scene(); }
  // Looked up again on each call, so no pointer outlives a scene change. The result can be null,
  // and button() dereferences it, so a test that doubts the panel asserts it first.
  OptionsPanel* panel() { return find_named<OptionsPanel>(home(), "OptionsPanel"); }
  // The panel's own controls, else the home screen's.
  engine::Button* button(const char* name) {
    // The panel is searched first. A name it lacks, such as OptionsButton, is then looked up from
    // the home screen.
    auto* inside = find_named<engine::Button>(*panel(), name);
    return inside ? inside : find_named<engine::Button>(home(), name);
  }
  std::string text(const char* name) { return find_named<engine::Label>(*panel(), name)->text(); }
  // Brought into the list's view first, as the focus does.
  void press(const char* name) {
    button(name)->grab_focus();
    click(*button(name));
  }
  GameOptions& options() { return services->settings.options; }
};

// From the home screen with the mouse: every option answers its buttons at once.
TEST_F(OptionsPanelTest, EveryButtonChangesItsOptionAtOnce) {
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(panel()->visible());
  click(*button("OptionsButton"));
  ASSERT_TRUE(panel()->visible());
  EXPECT_TRUE(button("MasterVolumeDown")->has_focus());
  EXPECT_EQ(text("MasterVolumeValue"), "100%");

  // Counted after the panel has opened, so sounds made on the way here do not enter the
  // comparison.
  const size_t ticks = audio.oneshot_plays.size();
  click(*button("MasterVolumeDown"));
  EXPECT_FLOAT_EQ(options().master_volume, 0.9f);
  EXPECT_EQ(text("MasterVolumeValue"), "90%");
  EXPECT_EQ(audio.oneshot_plays.size(), ticks + 1) << "the new level is heard";
  click(*button("EffectsVolumeDown"));
  EXPECT_FLOAT_EQ(options().effects_volume, 0.9f);
  click(*button("MusicVolumeDown"));
  EXPECT_FLOAT_EQ(options().music_volume, 0.9f);
  click(*button("MouseSensitivityUp"));
  EXPECT_EQ(text("MouseSensitivityValue"), "x1.25");
  click(*button("FieldOfViewDown"));
  EXPECT_FLOAT_EQ(options().field_of_view, 70.0f);
  press("VerticalSensitivityDown");
  EXPECT_EQ(text("VerticalSensitivityValue"), "x0.75");
  // Each button is pressed exactly once from the default options, so the expectations below are
  // one step away from the defaults. Listing a two-way switch twice would turn it back.
  for (const char* name :
       {"CaptionsButton", "InvertLookButton", "MouseLookButton", "SprintModeButton",
        "DuckModeButton", "FullscreenButton", "TouchControlsButton", "FrameTimeButton",
        "ReduceMotionButton", "ReduceFlashingButton", "ColourVisionButton"})
    press(name);
  EXPECT_TRUE(options().captions);
  EXPECT_EQ(button("CaptionsButton")->text(), "Captions: On");
  EXPECT_FLOAT_EQ(options().vertical_sensitivity, 0.75f);
  EXPECT_TRUE(options().mouse_look_captured_only);
  EXPECT_TRUE(options().toggle_sprint);
  EXPECT_TRUE(options().toggle_duck);
  EXPECT_EQ(button("MouseLookButton")->text(), "Mouse look: Only while captured");
  EXPECT_EQ(button("DuckModeButton")->text(), "Duck: Toggle");
  press("InterfaceSizeUp");
  EXPECT_FLOAT_EQ(options().interface_size, 1.25f);
  EXPECT_FLOAT_EQ(ui.interface_size(), 1.25f) << "applied at once";
  EXPECT_EQ(text("InterfaceSizeValue"), "125%");
  EXPECT_TRUE(options().invert_look);
  EXPECT_TRUE(options().fullscreen);
  EXPECT_EQ(options().touch_controls, game::TouchControls::ALWAYS);
  EXPECT_TRUE(options().show_frame_time);
  EXPECT_EQ(button("TouchControlsButton")->text(), "Touch controls: Always");
  EXPECT_EQ(button("InvertLookButton")->text(), "Invert vertical look: On");
  EXPECT_TRUE(options().reduce_motion);
  EXPECT_TRUE(options().reduce_flashing);
  EXPECT_EQ(button("ColourVisionButton")->text(), "Colour vision: Deuteranopia");
  // The loop above already moved the choice to Deuteranopia. These three presses go through the
  // rest and end where the cycle began.
  for (const char* vision : {"Protanopia", "Tritanopia", "Default"}) {
    press("ColourVisionButton");
    EXPECT_EQ(button("ColourVisionButton")->text(), std::string("Colour vision: ") + vision);
  }

  press("ResetButton");
  // Compares the whole options value, so sliders and switches changed above must all be back, not
  // just the ones with a caption.
  EXPECT_EQ(options(), GameOptions{});
  EXPECT_EQ(button("DuckModeButton")->text(), "Duck: Hold");

  press("BackButton");
  EXPECT_FALSE(panel()->visible());
  // Closing gives the focus back to the button that opened the panel, so a keyboard player carries
  // on from the same place.
  EXPECT_TRUE(button("OptionsButton")->has_focus());
}

// With the keyboard or a controller alone: the focus walks the rows, Enter presses, Escape
// goes back.
TEST_F(OptionsPanelTest, KeyboardWorksThePanel) {
  // Enter acts on the focused button, so the focus has to be placed before the key is sent.
  button("OptionsButton")->grab_focus();
  tap_key(SDLK_RETURN);
  ASSERT_TRUE(panel()->visible());
  tap_key(SDLK_DOWN);  // from the master volume's "−" to the music volume's
  tap_key(SDLK_RETURN);
  frames();
  EXPECT_FLOAT_EQ(options().music_volume, 0.9f);
  // The master volume is unchanged, which shows that Down moved the focus before Enter pressed.
  EXPECT_FLOAT_EQ(options().master_volume, 1.0f);
  tap_key(SDLK_ESCAPE);
  EXPECT_FALSE(panel()->visible());
}

// The Controls page: a binding waits for the next press, which nothing else sees; Escape
// cancels the wait and leaves the page open; Back comes back to the options.
TEST_F(OptionsPanelTest, TheControlsPageBindsTheNextPress) {
  click(*button("OptionsButton"));
  press("ControlsButton");
  auto* controls = find_named<game::ControlsPanel>(*panel(), "ControlsPanel");
  ASSERT_TRUE(controls->visible());
  // Searches from the Controls page itself, because both it and the options panel have a
  // ResetButton.
  auto bound = [&](const char* name) { return find_named<engine::Button>(*controls, name); };
  // A reference to the live settings, so each comparison below sees the current bindings without
  // fetching them again.
  const game::InputBindings& bindings = services->settings.bindings;

  bound("dodge_jump_keys")->grab_focus();
  click(*bound("dodge_jump_keys"));
  EXPECT_TRUE(controls->capturing());
  tap_key(SDLK_ESCAPE);
  EXPECT_FALSE(controls->capturing());
  EXPECT_TRUE(controls->visible()) << "Escape cancels the wait, not the page";
  // A cancelled wait must leave every binding at its default.
  EXPECT_EQ(bindings, game::InputBindings{});

  click(*bound("dodge_jump_keys"));
  engine::InputEventMouseButton wheel(engine::MouseButton::WHEEL_DOWN, true, {600, 300});
  tree.input_event(wheel);
  EXPECT_TRUE(controls->capturing()) << "the wheel scrolls the page while it waits";
  tap_key(SDLK_j);
  EXPECT_EQ(bindings.label("dodge_jump", game::BindingDevice::KEYBOARD_MOUSE), "J");
  // The binding is stored as soon as the key arrives, but the button's caption is read only after
  // frames have run.
  frames();
  EXPECT_EQ(bound("dodge_jump_keys")->text(), "J");
  EXPECT_TRUE(tree.input().map().match(engine::InputEventKey(SDLK_j, true), "dodge_jump"))
      << "the game answers the new key";

  // A controller's button, for the controller's column only.
  bound("dodge_jump_pad")->grab_focus();
  click(*bound("dodge_jump_pad"));
  tap_key(SDLK_k);
  EXPECT_TRUE(controls->capturing()) << "a key is no controller button";
  engine::InputEventJoypadButton pad(engine::JoyButton::Y, true);
  tree.input_event(pad);
  // The pad's Y button belonged to Switch view. Taking it for dodge_jump hands that action the A
  // button in exchange, so neither is left without one.
  EXPECT_EQ(find_named<engine::Label>(*controls, "MessageLabel")->text(),
            "Swapped: Switch view is now on A");

  // Undoes both the J key and the swapped pad buttons.
  click(*bound("ResetButton"));
  EXPECT_EQ(bindings, game::InputBindings{});
  // With no wait pending, the same key now closes the page, and only the page: the options panel
  // behind it stays open and its ControlsButton gets the focus.
  tap_key(SDLK_ESCAPE);
  EXPECT_FALSE(controls->visible());
  EXPECT_TRUE(panel()->visible());
  EXPECT_TRUE(button("ControlsButton")->has_focus());
}

// The panel stands inside the window at every size down to 640x360.
TEST_F(OptionsPanelTest, FitsTheWindowDownTo640x360) {
  for (glm::vec2 window : {glm::vec2(640, 360), glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
    SCOPED_TRACE(window.x);
    ui.set_window_size(window);
    panel()->open();
    // The window size and the visibility have just changed, so the layout is brought up to date
    // before any rectangle is read.
    ui.ensure_layout();
    const engine::Rect2 box = find_named<engine::Control>(*panel(), "Panel")->global_rect();
    // The intersection equals the box only when the box lies wholly inside the window; a box
    // sticking out by a pixel would come back smaller.
    EXPECT_EQ(box.intersection(engine::Rect2({0, 0}, window)), box);
    auto* controls = find_named<game::ControlsPanel>(*panel(), "ControlsPanel");
    controls->open();
    ui.ensure_layout();
    const engine::Rect2 page = find_named<engine::Control>(*controls, "Panel")->global_rect();
    EXPECT_EQ(page.intersection(engine::Rect2({0, 0}, window)), page) << "the Controls page";
    // Closed again so that the next size starts from a fresh open().
    panel()->close();
  }
}

}  // namespace
