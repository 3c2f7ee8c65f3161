/*
 * Drives one button with mouse, touch and keys through a UI tree and compares the exact order of
 * the signals it sends. The fixture writes the button's own signals and the UI-wide click into one
 * log, so a single comparison shows both what fired and what stayed quiet. The input tests act at
 * a point inside or outside the button, or on its focus, and then read the log. The last two tests
 * leave the log alone and look at draw states, theme overrides and minimum sizes.
 */
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_tree.hpp"

using namespace engine;

namespace {

// A button with a log of its signals in order, and of the UI's click for its sound.
class ButtonTest : public ::testing::Test {
 protected:
  // The button covers x 100 to 300 and y 100 to 150, so (150, 120) hits it and (600, 600) misses.
  // Moving or resizing it here means checking both points again.
  ButtonTest() {
    button = t.add<Button>("B", "Play");
    button->set_position({100, 100});
    button->set_size({200, 50});
    button->pressed.connect(*button, [this] { log.push_back("pressed"); });
    button->button_down.connect(*button, [this] { log.push_back("down"); });
    button->button_up.connect(*button, [this] { log.push_back("up"); });
    button->toggled.connect(*button,
                            [this](bool on) { log.push_back(on ? "toggled on" : "toggled off"); });
    // This signal belongs to the UI, not the button. Sharing the log fixes its place between "up"
    // and "pressed".
    t.ui.button_clicked.connect(*button, [this] { log.push_back("clicked"); });
  }
  using Log = std::vector<std::string>;
  ui_test::UiTree t;
  Button* button;
  Log log;
  const glm::vec2 inside{150, 120};
  const glm::vec2 outside{600, 600};
};

}  // namespace

TEST_F(ButtonTest, AClickGoesDownThenUpThenPresses) {
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, true, inside));
  EXPECT_TRUE(button->is_held());
  EXPECT_EQ(button->draw_state(), Button::DrawState::PRESSED);
  EXPECT_EQ(log, (Log{"down"}));
  // The release sends everything but "down", and the button has already let go by the time the
  // call returns.
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, false, inside));
  EXPECT_EQ(log, (Log{"down", "up", "clicked", "pressed"}));
  EXPECT_FALSE(button->is_pressed());
  // Other mouse buttons do nothing, but the button still keeps them from the game.
  log.clear();
  EXPECT_TRUE(t.mouse(MouseButton::RIGHT, true, inside));
  t.mouse(MouseButton::RIGHT, false, inside);
  EXPECT_EQ(log, Log{});
}

TEST_F(ButtonTest, ReleasedAwayFromTheButtonItComesUpWithoutPressing) {
  t.mouse(MouseButton::LEFT, true, inside);
  // The pointer leaves while the button is held. The release outside must still reach it, or "up"
  // would be missing from the log.
  t.motion(outside);
  t.mouse(MouseButton::LEFT, false, outside);
  EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(ButtonTest, AFingerTapPressesLikeAClick) {
  EXPECT_TRUE(t.touch(0, true, inside));
  EXPECT_TRUE(t.touch(0, false, inside));
  EXPECT_EQ(log, (Log{"down", "up", "clicked", "pressed"}));
}

TEST_F(ButtonTest, ToggleModeFlipsOnEachClickAndSetPressedNeverPresses) {
  button->set_toggle_mode(true);
  t.click(inside);
  EXPECT_TRUE(button->button_pressed());
  EXPECT_TRUE(button->is_pressed());
  EXPECT_EQ(button->draw_state(), Button::DrawState::PRESSED);
  t.click(inside);
  EXPECT_FALSE(button->button_pressed());
  // Each click reports "toggled" before "pressed", so the new state is announced ahead of the
  // press.
  EXPECT_EQ(log, (Log{"down", "up", "clicked", "toggled on", "pressed", "down", "up", "clicked",
                      "toggled off", "pressed"}));
  log.clear();
  button->set_pressed(true);
  // The button is already on, so this second call must add nothing to the log.
  button->set_pressed(true);
  EXPECT_EQ(log, (Log{"toggled on"}));
  // The state changes but the log keeps its single entry.
  button->set_pressed_no_signal(false);
  EXPECT_FALSE(button->button_pressed());
  EXPECT_EQ(log, (Log{"toggled on"}));
}

TEST_F(ButtonTest, DisabledItTakesThePointerButDoesNothing) {
  button->set_disabled(true);
  // True means the click was taken, so a disabled button does not let it fall through to what lies
  // behind.
  EXPECT_TRUE(t.click(inside));
  // Focus and Return try the keyboard path too, which must be just as quiet.
  button->grab_focus();
  t.tap_key(SDLK_RETURN);
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(button->draw_state(), Button::DrawState::DISABLED);
  // Disabling a held button lets it up without a press.
  button->set_disabled(false);
  t.mouse(MouseButton::LEFT, true, inside);
  // The "up" belongs to the disabling. The mouse release that follows must add neither a second
  // "up" nor a press.
  button->set_disabled(true);
  t.mouse(MouseButton::LEFT, false, inside);
  EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(ButtonTest, AcceptWhileFocusedPressesOnItsRelease) {
  button->grab_focus();
  EXPECT_TRUE(t.key(SDLK_RETURN, true));
  // The third argument marks the event as a repeat. It is still taken, yet the log below holds
  // only one "down".
  EXPECT_TRUE(t.key(SDLK_RETURN, true, true));  // auto-repeat does not press again
  EXPECT_TRUE(t.key(SDLK_RETURN, false));
  EXPECT_EQ(log, (Log{"down", "up", "clicked", "pressed"}));
}

TEST_F(ButtonTest, HidingAHeldButtonLetsItUp) {
  t.touch(0, true, inside);
  button->hide();
  // The "up" comes at once, while the finger is still on the screen.
  EXPECT_EQ(log, (Log{"down", "up"}));
  EXPECT_FALSE(button->is_held());
  // The hidden button no longer holds the finger, so its lift is not taken by the UI.
  EXPECT_FALSE(t.touch(0, false, inside));
}

TEST_F(ButtonTest, LooksFollowHoverFocusAndOverrides) {
  EXPECT_EQ(button->draw_state(), Button::DrawState::NORMAL);
  t.motion(inside);
  EXPECT_TRUE(button->is_hovered());
  EXPECT_EQ(button->draw_state(), Button::DrawState::HOVER);
  t.motion(outside);
  EXPECT_EQ(button->draw_state(), Button::DrawState::NORMAL);

  // A flat button with its own colours, as a small credit link would be.
  button->set_flat(true);
  button->add_theme_color_override("font_color", {1, 1, 1, 0.55f});
  button->add_theme_color_override("font_hover_color", {1, 1, 1, 0.9f});
  button->add_theme_font_size_override("font_size", 14);
  auto plain = t.draw();
  ASSERT_EQ(plain.commands().size(), 1u);  // only the text: no face, no shadow
  EXPECT_FLOAT_EQ(plain.find_text("Play")->color.a, 0.55f);
  // The height follows the overridden font size of 14, with room for glyphs that are a little
  // taller or shorter.
  EXPECT_NEAR(plain.find_text("Play")->rect.size.y, 14.0f, 5.0f);
  t.motion(inside);
  EXPECT_FLOAT_EQ(t.draw().find_text("Play")->color.a, 0.9f);

  // Focused, a framed button draws a focus ring around its face.
  button->set_flat(false);
  // The pointer stays inside for both draws, so focus is the only thing that can add commands.
  const size_t unfocused = t.draw().commands().size();
  button->grab_focus();
  EXPECT_GT(t.draw().commands().size(), unfocused);
}

TEST_F(ButtonTest, MinimumSizeFitsTheTextAndTheFaceMargins) {
  auto* wide = t.add<Button>("W", "A much longer caption");
  const glm::vec2 m = wide->combined_minimum_size();
  const glm::vec2 short_m = t.add<Button>("S", "A")->combined_minimum_size();
  EXPECT_GT(m.x, short_m.x + 100.0f);
  // The caption changes only the width. Both buttons have one line of text, so their heights must
  // agree.
  EXPECT_FLOAT_EQ(m.y, short_m.y);
  EXPECT_GE(m.y, 36.0f);
  wide->set_custom_minimum_size({0, 48});
  EXPECT_FLOAT_EQ(wide->combined_minimum_size().y, 48.0f);
}
