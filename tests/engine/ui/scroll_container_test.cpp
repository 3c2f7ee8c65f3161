/*
 * Drives a scroll container by wheel, finger drag and keyboard focus, and checks the offset after
 * each step. The fixture builds a fresh container and column for each test, so offsets start at 0.
 * A larger offset moves the rows up: a row's place on screen is the window's top at 100, plus its
 * place in the column, minus the offset.
 */
#include "engine/ui/scroll_container.hpp"

#include <gtest/gtest.h>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "ui_tree.hpp"

using namespace engine;

namespace {

// A 300-pixel window onto a column of twelve 60-pixel buttons, 10 apart (830 tall).
class ScrollTest : public ::testing::Test {
 protected:
  // Row i starts 70 * i down the column, 60 for the button and 10 for the gap. Twelve rows make 12
  // * 60 + 11 * 10 = 830.
  ScrollTest() {
    scroll = t.add<ScrollContainer>("Scroll");
    scroll->set_position({100, 100});
    scroll->set_size({400, 300});
    column = scroll->emplace_child<VBoxContainer>("Rows");
    column->set_separation(10);
    for (int i = 0; i < 12; ++i) {
      auto* b =
          column->emplace_child<Button>("Row" + std::to_string(i), "Row " + std::to_string(i));
      b->set_custom_minimum_size({0, 60});
      rows.push_back(b);
    }
  }
  ui_test::UiTree t;
  ScrollContainer* scroll;
  VBoxContainer* column;
  std::vector<Button*> rows;
};

}  // namespace

TEST_F(ScrollTest, TheWheelScrollsWithinTheContentEvenOverButtons) {
  EXPECT_FLOAT_EQ(scroll->max_scroll(), 830.0f - 300.0f);
  EXPECT_TRUE(t.mouse(MouseButton::WHEEL_DOWN, true, {200, 150}));  // over Row 0
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 48.0f);
  EXPECT_FLOAT_EQ(rows[0]->global_position().y, 100.0f - 48.0f);
  // Thirty more steps of 48 would reach 1488, so this proves the offset stops at 530. One step
  // back then gives 530 - 48 = 482.
  for (int i = 0; i < 30; ++i) t.mouse(MouseButton::WHEEL_DOWN, true, {200, 150});
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 530.0f);
  t.mouse(MouseButton::WHEEL_UP, true, {200, 150});
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 482.0f);
  // Content outside the window is clipped away and cannot be clicked.
  EXPECT_EQ(t.ui.control_at({200, 90}), nullptr);
}

TEST_F(ScrollTest, ADragThatStartsOnAButtonScrollsAndTheButtonLetsGoUnpressed) {
  int presses = 0, ups = 0;
  rows[2]->pressed.connect(*rows[2], [&] { ++presses; });
  rows[2]->button_up.connect(*rows[2], [&] { ++ups; });
  // Window top 100, two rows of 70, then 30 to the middle of Row 2.
  const glm::vec2 start{200, 100 + 140 + 30};  // Row 2
  t.touch(0, true, start);
  EXPECT_TRUE(rows[2]->is_held());
  t.drag(0, start + glm::vec2(0, -5), {0, -5});  // a small wobble: still the button's
  EXPECT_TRUE(rows[2]->is_held());
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 0.0f);
  // The offset grows by this event's own movement of 40, not by the 45 since the touch began, so
  // the earlier wobble is not made up.
  t.drag(0, start + glm::vec2(0, -45), {0, -40});
  EXPECT_FALSE(rows[2]->is_held());
  // The button reports its release when the drag takes over, while the finger is still down.
  // Lifting the finger later must add no press.
  EXPECT_EQ(ups, 1);
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 40.0f);
  t.drag(0, start + glm::vec2(0, -65), {0, -20});
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 60.0f);
  t.touch(0, false, start + glm::vec2(0, -65));
  EXPECT_EQ(presses, 0);
}

TEST_F(ScrollTest, KeyboardFocusScrollsTheFocusedRowIntoView) {
  rows[0]->grab_focus();
  for (int i = 0; i < 6; ++i) t.tap_key(SDLK_DOWN);
  ASSERT_TRUE(rows[6]->has_focus());
  const Rect2 r = rows[6]->global_rect();
  EXPECT_GE(r.position.y, 100.0f);
  EXPECT_LE(r.end().y, 400.0f + 0.01f);
  // Row 6 covers 420 to 480 in the column, so its bottom meets the window's bottom at 480 - 300 =
  // 180.
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 6 * 70.0f + 60.0f - 300.0f);
  rows[1]->grab_focus();
  // Row 1 starts at 70, above the offset of 180, so the view moves back just far enough to put its
  // top at the window's top.
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 70.0f);
}
