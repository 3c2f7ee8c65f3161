/*
 * Checks how the on-screen stick turns a pointer's position into an axis, and which pointer may
 * move it. The offset from the centre is cut to the knob's limit of 66 and divided by that limit,
 * so each axis value stays within -1 to 1. The first pointer pressed inside the rectangle owns the
 * stick, even outside it, until it is released or the stick is hidden. Both of these return axis
 * and knob to zero.
 */
#include "game/ui/touch_joystick.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/ui_tree.hpp"

using namespace engine;
using game::TouchJoystick;

namespace {

// Counts the events that nothing before it handled, which proves that a refused touch really
// travels on to the game.
struct Unhandled : Node {
  using Node::Node;
  int seen = 0;
  void _unhandled_input(InputEvent&) override { ++seen; }
};

class TouchJoystickTest : public ::testing::Test {
 protected:
  TouchJoystickTest() {
    stick = t.add<TouchJoystick>();
    stick->set_position({100, 400});
    stick->set_size({170, 170});
  }
  ui_test::UiTree t;
  TouchJoystick* stick;
  // Half of the 170 size added to the position (100, 400); the offsets in the tests are measured
  // from here.
  const glm::vec2 centre{185, 485};
};

// Failures are reported at these lines rather than at the caller's, and they do not stop the test.
void expect_vec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(TouchJoystickMath, ClampOffsetKeepsShortVectorsAndCutsLongOnes) {
  expect_vec(TouchJoystick::clamp_offset({10, 0}, 50), {10, 0});
  expect_vec(TouchJoystick::clamp_offset({100, 0}, 50), {50, 0});
  // The vector (30, 40) is 50 long, so a limit of 25 halves it to (15, 20) and keeps its
  // direction.
  const glm::vec2 cut = TouchJoystick::clamp_offset({30, 40}, 25);
  EXPECT_NEAR(glm::length(cut), 25.0f, 1e-4f);
  expect_vec(cut, glm::vec2(30, 40) * 0.5f);
  // A zero vector has no direction to scale; a division by its length would give NaN and fail
  // here.
  expect_vec(TouchJoystick::clamp_offset({0, 0}, 25), {0, 0});
  EXPECT_FLOAT_EQ(TouchJoystick::MAX_KNOB_OFFSET, 66.0f);
}

TEST_F(TouchJoystickTest, ATouchGivesTheAxisOfItsPointAtOnceAndFollowsItsDrags) {
  EXPECT_TRUE(t.touch(3, true, centre + glm::vec2(33, 0)));
  EXPECT_EQ(stick->active_touch_index(), 3);
  // 33 of the 66 limit is 0.5, and it is there from the press itself, with no drag needed.
  expect_vec(stick->axis(), {0.5f, 0.0f});
  // x is now 285, past the right edge at 270. The owner is still followed, and the offset of 100
  // is cut to 66, a full 1.0.
  EXPECT_TRUE(t.drag(3, centre + glm::vec2(100, 0), {67, 0}));  // outside the rectangle
  expect_vec(stick->axis(), {1.0f, 0.0f});
  expect_vec(stick->knob_offset(), {66.0f, 0.0f});
  EXPECT_TRUE(t.drag(3, centre + glm::vec2(0, -33), {0, 0}));
  // The y axis points down the screen, so pushing up is negative.
  expect_vec(stick->axis(), {0.0f, -0.5f});

  // Other fingers pass on: a drag, and a second press on the held stick.
  auto* game = t.add<Unhandled>("Game");
  EXPECT_FALSE(t.drag(4, centre, {1, 1}));
  EXPECT_FALSE(t.touch(4, true, centre));
  EXPECT_EQ(game->seen, 2);
  EXPECT_EQ(stick->active_touch_index(), 3);

  EXPECT_TRUE(t.touch(3, false, centre + glm::vec2(0, -33)));
  EXPECT_EQ(stick->active_touch_index(), TouchJoystick::NO_TOUCH);
  expect_vec(stick->axis(), {0, 0});
  expect_vec(stick->knob_offset(), {0, 0});
  // A press outside the rectangle is not the stick's.
  EXPECT_FALSE(t.touch(5, true, {20, 20}));
}

TEST_F(TouchJoystickTest, TheLeftMouseButtonHoldsItAsIndexMinusTwo) {
  EXPECT_FALSE(t.mouse(MouseButton::RIGHT, true, centre));
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, true, centre + glm::vec2(-33, 0)));
  EXPECT_EQ(stick->active_touch_index(), TouchJoystick::MOUSE_TOUCH);
  expect_vec(stick->axis(), {-0.5f, 0.0f});
  // While the mouse holds the stick its motion is followed, and 200 down is cut to the full axis.
  EXPECT_TRUE(t.motion(centre + glm::vec2(0, 200), {0, 1}));
  expect_vec(stick->axis(), {0.0f, 1.0f});
  // A finger cannot take the stick from the mouse.
  EXPECT_FALSE(t.touch(0, true, centre));
  EXPECT_EQ(stick->active_touch_index(), TouchJoystick::MOUSE_TOUCH);
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, false, centre));
  expect_vec(stick->axis(), {0, 0});
  // Free again: motion is not the stick's.
  EXPECT_FALSE(t.motion(centre, {1, 0}));
}

TEST_F(TouchJoystickTest, TakesItsTouchesBeforeTheUiAndHiddenItLetsGoAndIgnoresAll) {
  // A button under the stick never sees the touch the stick takes.
  auto* under = t.add<Button>("Under", "Under");
  under->set_position({100, 400});
  under->set_size({170, 170});
  int downs = 0;
  under->button_down.connect(*under, [&] { ++downs; });
  // Moved to the front of the child list, the button lies beneath the stick although it was added
  // later.
  t.scene().move_child(under, 0);
  EXPECT_TRUE(t.touch(1, true, centre));
  EXPECT_EQ(downs, 0);

  // Moves the axis off zero first (50 / 66, about 0.76), so that the reset on hiding can be seen.
  t.drag(1, centre + glm::vec2(50, 0), {50, 0});
  stick->hide();
  EXPECT_EQ(stick->active_touch_index(), TouchJoystick::NO_TOUCH);
  expect_vec(stick->axis(), {0, 0});
  // Hidden, the stick leaves the touch to the button below.
  t.touch(2, true, centre);
  EXPECT_EQ(stick->active_touch_index(), TouchJoystick::NO_TOUCH);
  EXPECT_EQ(downs, 1);
}

TEST_F(TouchJoystickTest, DrawsBaseOutlineAndKnobAboutItsCentre) {
  t.touch(0, true, centre);
  t.drag(0, centre + glm::vec2(100, 0), {100, 0});
  auto canvas = t.draw();
  const auto& cmds = canvas.commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].kind, RecordingCanvas::Kind::FILL_CIRCLE);
  expect_vec(cmds[0].center(), centre);
  EXPECT_FLOAT_EQ(cmds[0].radius(), 85.0f);
  EXPECT_EQ(cmds[0].color, glm::vec4(1, 1, 1, 0.18f));
  EXPECT_EQ(cmds[1].kind, RecordingCanvas::Kind::STROKE_CIRCLE);
  EXPECT_FLOAT_EQ(cmds[1].line_width, 3.0f);
  EXPECT_EQ(cmds[1].color, glm::vec4(1, 1, 1, 0.4f));
  EXPECT_EQ(cmds[2].kind, RecordingCanvas::Kind::FILL_CIRCLE);
  // The knob is drawn at the cut offset of 66, not at the finger's 100, which puts it at (251,
  // 485).
  expect_vec(cmds[2].center(), centre + glm::vec2(66, 0));
  EXPECT_FLOAT_EQ(cmds[2].radius(), 38.0f);
  EXPECT_EQ(cmds[2].color, glm::vec4(1, 1, 1, 0.55f));
}
