/*
 * Sends made-up events into a scene tree and checks the resulting action state and which nodes see
 * each event. The fixture binds the jump, left and right actions before each test, and send()
 * hands an event to tree.input_event(), which updates the input state and offers the event to the
 * nodes and the gui stage. Listener nodes share one log, so its order shows the order across nodes
 * as well as across stages.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
  SceneTree tree;
  // Refers into tree, so tree must stay declared above it: members are initialised in order of
  // declaration.
  Input& input = tree.input();
  void SetUp() override {
    input.map().bind("jump", KeyBinding{SDLK_SPACE});
    input.map().bind("jump", JoyButtonBinding{JoyButton::A});
    // 0.2 is the dead zone of this action. The other two actions are bound without a call to
    // add_action().
    input.map().add_action("right", 0.2f);
    input.map().bind("right", JoyAxisBinding{JoyAxis::LEFT_X, 1.0f});
    input.map().bind("left", KeyBinding{SDLK_a});
    // The sign picks the half of the stick: both actions share one axis, and negative values drive
    // this one.
    input.map().bind("left", JoyAxisBinding{JoyAxis::LEFT_X, -1.0f});
  }
  // Takes temporaries, so a test can build an event in the call; the named parameter then passes
  // on as an lvalue.
  void send(InputEvent&& e) { tree.input_event(e); }
};

// Records which stage saw an event, and may mark it handled.
struct Listener : Node {
  Listener(std::string name, std::vector<std::string>& log, bool handle_input = false)
      : Node(std::move(name)), log(log), handle_input(handle_input) {}
  std::vector<std::string>& log;
  bool handle_input;
  void _input(InputEvent& e) override {
    log.push_back(name() + ":input");
    // Set after the log entry, so the log still shows the listener that stopped the event.
    if (handle_input) e.handled = true;
  }
  void _unhandled_input(InputEvent&) override { log.push_back(name() + ":unhandled"); }
};

}  // namespace

TEST_F(InputFixture, KeysButtonsAndAxesPressActionsWithTheirStrength) {
  send(InputEventKey(SDLK_SPACE, true));
  EXPECT_TRUE(input.is_action_pressed("jump"));
  send(InputEventKey(SDLK_SPACE, false));
  EXPECT_FALSE(input.is_action_pressed("jump"));
  send(InputEventJoypadButton(JoyButton::A, true));
  EXPECT_TRUE(input.is_action_pressed("jump"));

  send(InputEventJoypadMotion(JoyAxis::LEFT_X, 0.1f));  // inside the dead zone
  EXPECT_FALSE(input.is_action_pressed("right"));
  send(InputEventJoypadMotion(JoyAxis::LEFT_X, 0.6f));
  EXPECT_TRUE(input.is_action_pressed("right"));
  // Strength is rescaled from the edge of the dead zone: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  EXPECT_NEAR(input.get_action_strength("right"), 0.5f, 1e-6f);
  EXPECT_NEAR(input.get_axis("left", "right"), 0.5f, 1e-6f);
  send(InputEventJoypadMotion(JoyAxis::LEFT_X, -1.0f));  // the other half of the stick
  EXPECT_FALSE(input.is_action_pressed("right"));
  EXPECT_FLOAT_EQ(input.get_axis("left", "right"), -1.0f);
}

TEST_F(InputFixture, JustPressedHoldsForItsFrameAndTheFirstPhysicsStep) {
  int steps_seeing_it = 0;
  // Runs as each fixed step starts, so it counts the steps that see the press as new.
  tree.physics_step_started.connect([&](double) {
    if (input.is_action_just_pressed("jump")) ++steps_seeing_it;
  });
  send(InputEventKey(SDLK_SPACE, true));
  EXPECT_TRUE(input.is_action_just_pressed("jump"));
  tree.frame(2.0 / 60.0);  // two fixed steps in one frame: only the first sees the press
  EXPECT_EQ(steps_seeing_it, 1);
  EXPECT_FALSE(input.is_action_just_pressed("jump"));
  EXPECT_TRUE(input.is_action_pressed("jump"));

  // A tap that goes down and up before the frame runs still counts as a press.
  send(InputEventKey(SDLK_a, true));
  send(InputEventKey(SDLK_a, false));
  EXPECT_TRUE(input.is_action_just_pressed("left"));
  EXPECT_TRUE(input.is_action_just_released("left"));
  EXPECT_FALSE(input.is_action_pressed("left"));
}

TEST_F(InputFixture, EchoesNeitherPressNorMatchAsFreshPresses) {
  // The third argument marks the event as a key repeat. A match accepts it only when the last
  // argument of is_action_pressed() is true.
  InputEventKey echo(SDLK_SPACE, true, true);
  EXPECT_FALSE(echo.is_action_pressed("jump", input.map()));
  EXPECT_TRUE(echo.is_action_pressed("jump", input.map(), true));
  send(std::move(echo));
  EXPECT_FALSE(input.is_action_pressed("jump"));
}

TEST_F(InputFixture, SyntheticPressesAndReleaseAll) {
  input.action_press("jump");
  input.action_press("left", 0.25f);
  EXPECT_TRUE(input.is_action_pressed("jump"));
  // The axis is the second action's strength minus the first's: 0 - 0.25.
  EXPECT_FLOAT_EQ(input.get_axis("left", "right"), -0.25f);
  input.release_all();
  EXPECT_FALSE(input.is_action_pressed("jump"));
  EXPECT_FALSE(input.is_action_pressed("left"));
}

TEST_F(InputFixture, StagesRunDeepestFirstAndStopOnceHandled) {
  std::vector<std::string> log;
  auto* outer = tree.root().emplace_child<Listener>("Outer", log);
  outer->emplace_child<Listener>("Inner", log);
  std::vector<std::string> gui;
  tree.gui_input_stage = [&](InputEvent&) { gui.push_back("gui"); };
  send(InputEventKey(SDLK_SPACE, true));
  EXPECT_EQ(log, (std::vector<std::string>{"Inner:input", "Outer:input", "Inner:unhandled",
                                           "Outer:unhandled"}));
  EXPECT_EQ(gui.size(), 1u);

  log.clear();
  gui.clear();
  outer->emplace_child<Listener>("Grabber", log, true);  // last child: sees events first
  // The grabber comes ahead of its sibling and its parent, so once it marks the event handled,
  // neither they nor the gui stage get it.
  send(InputEventKey(SDLK_SPACE, false));
  EXPECT_EQ(log, (std::vector<std::string>{"Grabber:input"}));
  EXPECT_TRUE(gui.empty());
  // The input state saw the event all the same.
  EXPECT_FALSE(input.is_action_pressed("jump"));
}
