/*
 * Sends touches and mouse events at one on-screen button and checks its active state, the pointer
 * index holding it and its latched press. In hold mode the button is active while its pointer is
 * down, and in toggle mode each press flips it. Either way one pointer owns the button until it
 * lets go, and others pass through. The event helpers return whether the event was handled.
 */
#include "game/ui/touch_action_button.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui_tree.hpp"

using namespace engine;
using game::TouchActionButton;

namespace {

class TouchActionButtonTest : public ::testing::Test {
 protected:
  TouchActionButton* make(bool toggle) {
    auto* b = t.add<TouchActionButton>("JumpButton", "Jump", toggle);
    b->set_position({1000, 500});
    b->set_size({120, 80});
    return b;
  }
  ui_test::UiTree t;
  // The button covers x 1000 to 1120 and y 500 to 580, so this is its exact centre; the other
  // point lies 100 units left of its edge.
  const glm::vec2 inside{1060, 540};
  const glm::vec2 outside{900, 540};
};

}  // namespace

TEST_F(TouchActionButtonTest, HoldModeIsActiveWhileHeldAndASlideOffLetsGo) {
  auto* b = make(false);
  EXPECT_TRUE(t.touch(2, true, inside));
  EXPECT_TRUE(b->is_active());
  EXPECT_EQ(b->touch_index(), 2);
  EXPECT_TRUE(t.drag(2, inside + glm::vec2(10, 0), {10, 0}));
  EXPECT_TRUE(b->is_active());
  // From x 1070 to 900 is -170. The drag that leaves the button is still handled, but it also
  // gives up the finger, so the later release finds no owner.
  EXPECT_TRUE(t.drag(2, outside, {-170, 0}));
  EXPECT_FALSE(b->is_active());
  EXPECT_EQ(b->touch_index(), TouchActionButton::NO_TOUCH);
  // Its release is nobody's now.
  EXPECT_FALSE(t.touch(2, false, outside));
  // The press is latched apart from the active state: it outlives the slide off, and reading it
  // clears it.
  EXPECT_TRUE(b->consume_just_pressed());
  EXPECT_FALSE(b->consume_just_pressed());
}

TEST_F(TouchActionButtonTest, ToggleModeFlipsOnEachPressAndKeepsItsStateOnSlidesAndReleases) {
  auto* b = make(true);
  t.touch(0, true, inside);
  EXPECT_TRUE(t.drag(0, outside, {-170, 0}));  // handled, nothing changes
  EXPECT_TRUE(b->is_active());
  EXPECT_EQ(b->touch_index(), 0);
  EXPECT_TRUE(t.touch(0, false, outside));
  EXPECT_TRUE(b->is_active());
  t.touch(0, true, inside);
  t.touch(0, false, inside);
  EXPECT_FALSE(b->is_active());
  // Two presses came before this read, yet only one is reported: the latch is a flag, not a count.
  EXPECT_TRUE(b->consume_just_pressed());
  EXPECT_FALSE(b->consume_just_pressed());
}

TEST_F(TouchActionButtonTest, HidingSwitchesAnActiveButtonOffButKeepsThePress) {
  auto* b = make(true);
  t.touch(0, true, inside);
  t.touch(0, false, inside);
  ASSERT_TRUE(b->is_active());
  b->hide();
  EXPECT_FALSE(b->is_active());
  // Hidden, it ignores everything.
  EXPECT_FALSE(t.touch(1, true, inside));
  EXPECT_FALSE(b->is_active());
  b->show();
  // Showing the button again does not bring back the state it had before hiding.
  EXPECT_FALSE(b->is_active());
  EXPECT_TRUE(b->consume_just_pressed());  // the first press is still there

  // Hiding the whole layer the button is on switches it off too.
  auto* layer = t.add<CanvasLayer>("HUD");
  auto* sprint = layer->emplace_child<TouchActionButton>("SprintButton", "Sprint", true);
  sprint->set_position({0, 0});
  sprint->set_size({100, 100});
  t.touch(3, true, {50, 50});
  ASSERT_TRUE(sprint->is_active());
  layer->hide();
  EXPECT_FALSE(sprint->is_active());
}

TEST_F(TouchActionButtonTest, TheMouseActsAsIndexMinusTwoAndIsNotWatchedWhileMoving) {
  auto* b = make(false);
  EXPECT_FALSE(t.mouse(MouseButton::RIGHT, true, inside));
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, true, inside));
  EXPECT_EQ(b->touch_index(), TouchActionButton::MOUSE_TOUCH);
  // Unlike a finger in hold mode, a held mouse may leave the rectangle without letting go; only
  // its button release ends the hold, wherever that happens.
  EXPECT_FALSE(t.motion(outside, {-170, 0}, 1));
  EXPECT_TRUE(b->is_active());
  // A finger cannot take the button the mouse holds, and passes on.
  EXPECT_FALSE(t.touch(0, true, inside));
  EXPECT_EQ(b->touch_index(), TouchActionButton::MOUSE_TOUCH);
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, false, outside));
  EXPECT_FALSE(b->is_active());
  // A second finger on a button that a finger holds passes on too.
  t.touch(0, true, inside);
  EXPECT_FALSE(t.touch(1, true, inside));
  EXPECT_FALSE(t.touch(1, false, inside));
  EXPECT_TRUE(b->is_active());
}

TEST_F(TouchActionButtonTest, DrawsItsStateColoursAndCentresItsLabel) {
  auto* b = make(false);
  auto idle = t.draw();
  // The fill comes first, the outline second and the label after them. Stopping here on a shorter
  // list keeps the indexing below in range.
  ASSERT_GE(idle.commands().size(), 3u);
  EXPECT_EQ(idle.commands()[0].color, glm::vec4(1, 1, 1, 0.14f));
  EXPECT_EQ(idle.commands()[0].rect, Rect2(1000, 500, 120, 80));
  EXPECT_EQ(idle.commands()[1].kind, RecordingCanvas::Kind::STROKE_RECT);
  EXPECT_EQ(idle.commands()[1].color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(idle.commands()[1].line_width, 2.0f);
  const auto* label = idle.find_text("Jump");
  ASSERT_NE(label, nullptr);
  // The centre is 1000 + 120 / 2 = 1060 across and 500 + 80 / 2 = 540 down; the tolerances leave
  // room for the font's measurements.
  EXPECT_NEAR(label->rect.center().x, 1060.0f, 3.0f);
  EXPECT_NEAR(label->rect.center().y, 540.0f, 6.0f);
  EXPECT_NEAR(label->rect.size.y, 24.0f, 8.0f);

  t.touch(0, true, inside);
  auto active = t.draw();
  EXPECT_EQ(active.commands()[0].color, glm::vec4(0.25f, 0.85f, 0.35f, 0.55f));
  EXPECT_EQ(active.commands()[1].color, glm::vec4(0.4f, 1, 0.5f, 0.9f));
  b->set_label_text("Duck");
  EXPECT_NE(t.draw().find_text("Duck"), nullptr);
}
