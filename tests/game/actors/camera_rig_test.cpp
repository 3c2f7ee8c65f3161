/*
 * Feeds window events to a player's camera rig and checks the view, the pointer mode and the zoom
 * that come out. Mouse motion and touch drags add to a pending look delta, which the next frame
 * turns into yaw and pitch and then clears. Clicks capture the pointer and leave a mark, and wheel
 * notches are summed; both are handed out once, by calls that reset them. Tests therefore read
 * pending values before running a frame and angles after it.
 */
#include "game/actors/camera_rig.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/physics/spring_arm_3d.hpp"
#include "engine/render/camera_3d.hpp"
#include "player_world.hpp"

using engine::InputEventKey;
using engine::InputEventMouseButton;
using engine::InputEventMouseMotion;
using engine::InputEventScreenDrag;
using engine::MouseButton;
using engine::MouseMode;
using game::CameraRig;

namespace {

// A player's rig in a tree, fed with events as the window would.
struct RigWorld : PlayerWorld {
  // Can be bound here because the PlayerWorld base, which supplies the player, is constructed
  // before this member.
  CameraRig& rig = *player->camera_rig();

  // Sends a press and its release at one spot, so a test that counts clicks also shows that the
  // release adds nothing.
  void click(MouseButton button) {
    send(InputEventMouseButton(button, true, {10.0f, 10.0f}));
    send(InputEventMouseButton(button, false, {10.0f, 10.0f}));
  }
  MouseMode mouse_mode() { return tree.input().mouse_mode(); }
};

}  // namespace

TEST(CameraRig, ClampsThePitch) {
  EXPECT_FLOAT_EQ(CameraRig::clamp_pitch(0.0f, 10.0f, -80.0f, 80.0f), 10.0f);
  EXPECT_FLOAT_EQ(CameraRig::clamp_pitch(75.0f, 20.0f, -80.0f, 80.0f), 80.0f);
  EXPECT_FLOAT_EQ(CameraRig::clamp_pitch(-75.0f, -20.0f, -80.0f, 80.0f), -80.0f);
}

TEST(CameraRig, HasAnArmWithTheCameraAtItsEnd) {
  RigWorld world;
  EXPECT_EQ(world.rig.get_node<engine::SpringArm3D>("SpringArm"), world.rig.spring_arm());
  EXPECT_EQ(world.rig.get_node<engine::Camera3D>("SpringArm/Camera"), world.rig.camera());
}

TEST(CameraRig, MouseTurnsTheYawAndThePitchAlikeInRadians) {
  RigWorld world;
  // The mouse turns 0.005 rad per pixel, so 100 px makes 0.5. Both events arrive before a frame
  // runs and add up in the pending delta, one on each axis.
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {100.0f, 0.0f}));
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {0.0f, -100.0f}));
  EXPECT_NEAR(world.rig.pending_look_delta().x, 0.5f, 1e-6f);
  EXPECT_NEAR(world.rig.pending_look_delta().y, -0.5f, 1e-6f);
  world.frames(1);
  // The frame must use up the whole delta; a remainder would turn the view again on the next
  // frame.
  EXPECT_EQ(world.rig.pending_look_delta(), glm::vec2(0.0f));
  // Right turns right (the view looks toward +x), up looks up by as much.
  EXPECT_NEAR(world.rig.yaw(), -0.5f, 1e-5f);
  EXPECT_GT(world.rig.camera()->view_direction().x, 0.0f);
  EXPECT_NEAR(world.rig.pitch_deg(), glm::degrees(0.5f), 1e-3f);
  EXPECT_GT(world.rig.camera()->view_direction().y, 0.0f);

  // A long drag up stops at the upper bound, and the bound holds from there.
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {0.0f, -40000.0f}));
  world.frames(1);
  EXPECT_NEAR(world.rig.pitch_deg(), 80.0f, 1e-3f);
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {0.0f, -200.0f}));
  world.frames(1);
  EXPECT_NEAR(world.rig.pitch_deg(), 80.0f, 1e-3f);
  // The drag of -40000 px was worth 200 rad, and what lay beyond the bound must not be remembered.
  // If it were, these 20 px down would be swallowed instead of lowering the pitch by 0.1 rad,
  // about 5.7 degrees.
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {0.0f, 20.0f}));
  world.frames(1);
  EXPECT_NEAR(world.rig.pitch_deg(), 80.0f - glm::degrees(0.1f), 1e-3f);
}

TEST(CameraRig, TouchDragsAndTheRightStickLookToo) {
  RigWorld world;
  // Touch turns 0.01 rad per pixel, twice the mouse's rate, so 30 px gives 0.3.
  world.send(InputEventScreenDrag(0, {50.0f, 50.0f}, {30.0f, -20.0f}));
  EXPECT_NEAR(world.rig.pending_look_delta().x, 0.3f, 1e-6f);
  EXPECT_NEAR(world.rig.pending_look_delta().y, -0.2f, 1e-6f);
  world.frames(1);
  EXPECT_NEAR(world.rig.yaw(), -0.3f, 1e-5f);

  // A full right-stick tilt turns at its speed per second.
  world.tree.input().action_press("look_right");
  // 60 frames make one second, so the yaw falls by stick_yaw_speed itself, and the frame after the
  // release must add nothing more.
  world.frames(60);
  world.tree.input().action_release("look_right");
  world.frames(1);
  EXPECT_NEAR(world.rig.yaw(), -0.3f - world.rig.stick_yaw_speed, 1e-3f);

  world.rig.enable_touch_look = false;
  world.send(InputEventScreenDrag(0, {50.0f, 50.0f}, {30.0f, -20.0f}));
  EXPECT_EQ(world.rig.pending_look_delta(), glm::vec2(0.0f));
}

TEST(CameraRig, AClickCapturesThePointerOnceAndIsMarked) {
  RigWorld world;
  EXPECT_EQ(world.mouse_mode(), MouseMode::VISIBLE);
  world.click(MouseButton::RIGHT);
  EXPECT_EQ(world.mouse_mode(), MouseMode::CAPTURED);
  // Reading the mark clears it, so one capture is reported to one caller only.
  EXPECT_TRUE(world.rig.consume_just_engaged_capture());
  EXPECT_FALSE(world.rig.consume_just_engaged_capture());
  // Already captured: a click sets no mark.
  world.click(MouseButton::LEFT);
  EXPECT_FALSE(world.rig.consume_just_engaged_capture());
  // Motion turns the view captured or not.
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {10.0f, 0.0f}));
  EXPECT_NEAR(world.rig.pending_look_delta().x, 0.05f, 1e-6f);
}

TEST(CameraRig, WithoutMouseLookClicksAndMotionAreIgnored) {
  RigWorld world;
  // Both paths hang on this one switch: with it off a click neither captures nor marks, and motion
  // leaves no delta for a later frame.
  world.rig.enable_mouse_look = false;
  world.click(MouseButton::LEFT);
  world.send(InputEventMouseMotion({0.0f, 0.0f}, {10.0f, 0.0f}));
  EXPECT_EQ(world.mouse_mode(), MouseMode::VISIBLE);
  EXPECT_FALSE(world.rig.consume_just_engaged_capture());
  EXPECT_EQ(world.rig.pending_look_delta(), glm::vec2(0.0f));
}

TEST(CameraRig, GathersWheelNotchesUntilRead) {
  RigWorld world;
  world.click(MouseButton::WHEEL_UP);
  world.click(MouseButton::WHEEL_UP);
  world.click(MouseButton::WHEEL_DOWN);
  // The wheel does not capture the pointer.
  EXPECT_EQ(world.mouse_mode(), MouseMode::VISIBLE);
  // Up counts -1 and down +1, so the sum is -1 - 1 + 1 = -1. Reading resets it, which is why the
  // second read gives 0.
  EXPECT_FLOAT_EQ(world.rig.consume_pending_zoom(), -1.0f);
  EXPECT_FLOAT_EQ(world.rig.consume_pending_zoom(), 0.0f);
}

TEST(CameraRig, CaptureToggleWorksOnlyOutsidePlay) {
  RigWorld world;
  const SDL_Keycode tab = SDLK_TAB;
  // Aiming counts as outside play here. Each press flips the mode, and the release between the two
  // presses must not flip it back.
  world.state().phase = game::Phase::AIMING;
  world.send(InputEventKey(tab, true));
  EXPECT_EQ(world.mouse_mode(), MouseMode::CAPTURED);
  world.send(InputEventKey(tab, false));
  world.send(InputEventKey(tab, true));
  EXPECT_EQ(world.mouse_mode(), MouseMode::VISIBLE);
  world.send(InputEventKey(tab, false));

  world.state().phase = game::Phase::PLAYING;
  world.send(InputEventKey(tab, true));
  EXPECT_EQ(world.mouse_mode(), MouseMode::VISIBLE);
}
