#include "game/input_bindings.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/input/binding_names.hpp"

namespace {

using engine::Binding;
using engine::JoyAxis;
using engine::JoyAxisBinding;
using engine::JoyButton;
using engine::JoyButtonBinding;
using engine::KeyBinding;
using engine::MouseButton;
using engine::MouseButtonBinding;
using game::BindingDevice;
using game::BindOutcome;
using game::InputBindings;

constexpr auto KEYS = BindingDevice::KEYBOARD_MOUSE;
constexpr auto PAD = BindingDevice::GAMEPAD;

std::vector<Binding> keys(std::initializer_list<engine::KeyCode> codes) {
  std::vector<Binding> out;
  for (auto c : codes) out.push_back(KeyBinding{c});
  return out;
}

// Every binding belongs to one action at most, on each device.
void expect_no_binding_twice(const InputBindings& b) {
  for (auto device : {KEYS, PAD}) {
    std::vector<Binding> seen;
    for (const game::BindableAction& a : InputBindings::actions())
      for (const Binding& binding : b.bindings(a.name, device)) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), binding), 0)
            << a.name << " " << engine::binding_name(binding);
        seen.push_back(binding);
      }
  }
}

TEST(InputBindings, TheDefaultsAreTheGamesKeysAndNoneIsDoubled) {
  const InputBindings b;
  EXPECT_EQ(b.bindings("dodge_jump", KEYS), keys({SDLK_SPACE}));
  EXPECT_EQ(b.bindings("restart", KEYS), keys({SDLK_r}));
  EXPECT_EQ(b.bindings("select_room_huge", KEYS), keys({SDLK_0}));
  EXPECT_EQ(b.label("move_forward", KEYS), "W / Up");
  EXPECT_EQ(b.label("throw", KEYS), "Left click / T");
  EXPECT_EQ(b.label("throw", PAD), "X / RT");
  EXPECT_EQ(b.label("toggle_facing", PAD), "\xE2\x80\x94");
  expect_no_binding_twice(b);
}

// Bind, swap and refuse, each with the line the page shows.
TEST(InputBindings, ABindingTakenFromAnotherActionIsSwappedOrRefused) {
  InputBindings b;
  // A free key: the action's only key from now on.
  EXPECT_EQ(b.bind("dodge_jump", KeyBinding{SDLK_j}).kind, BindOutcome::BOUND);
  EXPECT_EQ(b.bindings("dodge_jump", KEYS), keys({SDLK_j}));
  EXPECT_EQ(b.bindings("dodge_jump", PAD), (std::vector<Binding>{JoyButtonBinding{JoyButton::A}}))
      << "the other device keeps its own";

  // The only key of another action: the two swap.
  BindOutcome swap = b.bind("dodge_jump", KeyBinding{SDLK_q});
  EXPECT_EQ(swap.kind, BindOutcome::SWAPPED);
  EXPECT_EQ(swap.message, "Swapped: Lean left is now on J");
  EXPECT_EQ(b.bindings("dodge_jump", KEYS), keys({SDLK_q}));
  EXPECT_EQ(b.bindings("dodge_lean_left", KEYS), keys({SDLK_j}));

  // One of several keys of another action: that action keeps the rest.
  BindOutcome moved = b.bind("dodge_jump", KeyBinding{SDLK_UP});
  EXPECT_EQ(moved.kind, BindOutcome::SWAPPED);
  EXPECT_EQ(moved.message, "Up no longer does Move forward");
  EXPECT_EQ(b.bindings("move_forward", KEYS), keys({SDLK_w}));

  // An action with nothing to give cannot take another's only button.
  const InputBindings before = b;
  BindOutcome refused = b.bind("toggle_facing", JoyButtonBinding{JoyButton::Y});
  EXPECT_EQ(refused.kind, BindOutcome::REFUSED);
  EXPECT_EQ(refused.message, "Y is the only binding of Switch view: give it another one first");
  EXPECT_EQ(b, before);

  // What the game keeps for itself.
  for (const Binding& kept : {Binding{KeyBinding{SDLK_ESCAPE}}, Binding{KeyBinding{SDLK_F11}},
                              Binding{MouseButtonBinding{MouseButton::WHEEL_UP}}}) {
    EXPECT_EQ(b.bind("dodge_duck", kept).kind, BindOutcome::REFUSED);
    EXPECT_EQ(b, before);
  }
  expect_no_binding_twice(b);

  // Sticks and triggers bind by the side they are pushed to.
  EXPECT_EQ(b.bind("look_up", JoyAxisBinding{JoyAxis::LEFT_Y, -1.0f}).kind, BindOutcome::SWAPPED);
  EXPECT_EQ(b.label("move_forward", PAD), "Right stick up");
  expect_no_binding_twice(b);

  b.reset();
  EXPECT_EQ(b, InputBindings{});
}

TEST(InputBindings, WrittenAndReadBackByName) {
  InputBindings b;
  b.bind("dodge_jump", KeyBinding{SDLK_LALT});
  b.bind("throw", MouseButtonBinding{MouseButton::RIGHT});
  b.bind("toggle_facing", JoyButtonBinding{JoyButton::DPAD_LEFT});
  b.bind("sprint", JoyAxisBinding{JoyAxis::TRIGGER_LEFT, 1.0f});
  engine::ConfigFile file;
  b.write_to(file);
  const std::string text = file.to_text();
  EXPECT_NE(text.find("dodge_jump = [\"Left Alt\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("throw = [\"Mouse Right\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("toggle_facing = [\"dpleft\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("sprint = [\"+lefttrigger\"]"), std::string::npos) << text;
  engine::ConfigFile again;
  ASSERT_TRUE(again.parse(text));
  InputBindings read;
  EXPECT_EQ(read.read_from(again), std::vector<std::string>{});
  EXPECT_EQ(read, b);
}

// A name that means nothing, or a key another action has already, costs that action its
// binding on that device alone, with a line that says which and why.
TEST(InputBindings, ANameThatMeansNothingKeepsTheDefaultWithOneLine) {
  engine::ConfigFile file;
  ASSERT_TRUE(file.parse(
      "[keys]\ndodge_jump = [\"Hyperspace\"]\ndodge_duck = [\"J\"]\nsprint = [\"J\"]\n"
      "restart = [\"Backspace\"]\nfly = [\"F\"]\n[controller]\ndodge_jump = [\"+nostick\"]\n"
      "dodge_duck = [\"start\"]\n"));
  InputBindings b;
  const std::vector<std::string> problems = b.read_from(file);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("Hyperspace"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("fly"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("sprint has already"), std::string::npos) << problems[2];
  EXPECT_NE(problems[3].find("+nostick"), std::string::npos) << problems[3];
  EXPECT_NE(problems[4].find("pause has already"), std::string::npos) << problems[4];
  const InputBindings defaults;
  EXPECT_EQ(b.bindings("dodge_jump", KEYS), defaults.bindings("dodge_jump", KEYS));
  EXPECT_EQ(b.bindings("dodge_jump", PAD), defaults.bindings("dodge_jump", PAD));
  EXPECT_EQ(b.bindings("sprint", KEYS), keys({SDLK_j}));
  EXPECT_EQ(b.bindings("dodge_duck", KEYS), defaults.bindings("dodge_duck", KEYS));
  EXPECT_EQ(b.bindings("dodge_duck", PAD), defaults.bindings("dodge_duck", PAD));
  EXPECT_EQ(b.bindings("restart", KEYS), keys({SDLK_BACKSPACE}));
}

// The map answers the new key and no longer the old one; the screens' own keys stay.
TEST(InputBindings, TheInputMapTakesThemInPlaceOfItsOwn) {
  engine::InputMap map;
  game::install_input_bindings(map);
  InputBindings b;
  b.bind("dodge_jump", KeyBinding{SDLK_j});
  b.apply_to(map);
  EXPECT_TRUE(engine::InputEventKey(SDLK_j, true).is_action_pressed("dodge_jump", map));
  EXPECT_FALSE(engine::InputEventKey(SDLK_SPACE, true).is_action_pressed("dodge_jump", map));
  EXPECT_TRUE(
      engine::InputEventJoypadButton(JoyButton::A, true).is_action_pressed("dodge_jump", map));
  EXPECT_TRUE(engine::InputEventKey(SDLK_RETURN, true).is_action_pressed("ui_accept", map));
}

}  // namespace
