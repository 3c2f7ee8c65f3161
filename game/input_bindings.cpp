#include "game/input_bindings.hpp"

#include <SDL_keycode.h>

namespace game {
namespace {

using engine::InputMap;
using engine::JoyAxis;
using engine::JoyAxisBinding;
using engine::JoyButton;
using engine::JoyButtonBinding;
using engine::KeyBinding;
using engine::MouseButton;
using engine::MouseButtonBinding;

void keys(InputMap& map, const char* action, std::initializer_list<engine::KeyCode> codes) {
  for (auto k : codes) map.bind(action, KeyBinding{k});
}

}  // namespace

void install_input_bindings(InputMap& map) {
  // Movement: WASD, the arrow keys and the left stick.
  keys(map, "move_left", {SDLK_a, SDLK_LEFT});
  keys(map, "move_right", {SDLK_d, SDLK_RIGHT});
  keys(map, "move_forward", {SDLK_w, SDLK_UP});
  keys(map, "move_back", {SDLK_s, SDLK_DOWN});
  map.bind("move_left", JoyAxisBinding{JoyAxis::LEFT_X, -1.0f});
  map.bind("move_right", JoyAxisBinding{JoyAxis::LEFT_X, 1.0f});
  map.bind("move_forward", JoyAxisBinding{JoyAxis::LEFT_Y, -1.0f});
  map.bind("move_back", JoyAxisBinding{JoyAxis::LEFT_Y, 1.0f});
  for (const char* a : {"move_left", "move_right", "move_forward", "move_back"}) map.add_action(a, 0.2f);

  // Looking with the right stick, as the mouse does.
  map.add_action("look_left", 0.15f);
  map.add_action("look_right", 0.15f);
  map.add_action("look_up", 0.15f);
  map.add_action("look_down", 0.15f);
  map.bind("look_left", JoyAxisBinding{JoyAxis::RIGHT_X, -1.0f});
  map.bind("look_right", JoyAxisBinding{JoyAxis::RIGHT_X, 1.0f});
  map.bind("look_up", JoyAxisBinding{JoyAxis::RIGHT_Y, -1.0f});
  map.bind("look_down", JoyAxisBinding{JoyAxis::RIGHT_Y, 1.0f});

  keys(map, "sprint", {SDLK_LSHIFT, SDLK_RSHIFT});
  map.bind("sprint", JoyButtonBinding{JoyButton::LEFT_STICK});
  keys(map, "dodge_jump", {SDLK_SPACE});
  map.bind("dodge_jump", JoyButtonBinding{JoyButton::A});
  keys(map, "dodge_duck", {SDLK_c, SDLK_LCTRL});
  map.bind("dodge_duck", JoyButtonBinding{JoyButton::B});
  keys(map, "dodge_lean_left", {SDLK_q});
  keys(map, "dodge_lean_right", {SDLK_e});
  keys(map, "dodge_lean_forward", {SDLK_z});
  keys(map, "dodge_lean_back", {SDLK_x});
  map.bind("dodge_lean_left", JoyButtonBinding{JoyButton::LEFT_SHOULDER});
  map.bind("dodge_lean_right", JoyButtonBinding{JoyButton::RIGHT_SHOULDER});

  keys(map, "toggle_view", {SDLK_v});
  map.bind("toggle_view", JoyButtonBinding{JoyButton::Y});
  keys(map, "toggle_facing", {SDLK_f});
  keys(map, "toggle_mouse_capture", {SDLK_TAB});

  map.bind("throw", MouseButtonBinding{MouseButton::LEFT});
  keys(map, "throw", {SDLK_t});
  map.bind("throw", JoyButtonBinding{JoyButton::X});
  map.bind("throw", JoyAxisBinding{JoyAxis::TRIGGER_RIGHT, 1.0f});
  keys(map, "restart", {SDLK_r});
  map.bind("restart", JoyButtonBinding{JoyButton::BACK});
  keys(map, "pause", {SDLK_ESCAPE, SDLK_p});
  map.bind("pause", JoyButtonBinding{JoyButton::START});

  // The ten selections while aiming: keys 1 to 9 and 0.
  keys(map, "select_easy", {SDLK_1});
  keys(map, "select_medium", {SDLK_2});
  keys(map, "select_hard", {SDLK_3});
  keys(map, "select_room_classic", {SDLK_4});
  keys(map, "select_room_corridor", {SDLK_5});
  keys(map, "select_room_octagon", {SDLK_6});
  keys(map, "select_room_small", {SDLK_7});
  keys(map, "select_room_medium", {SDLK_8});
  keys(map, "select_room_large", {SDLK_9});
  keys(map, "select_room_huge", {SDLK_0});

  // Screen navigation: the arrows, Enter, the D-pad and the face buttons.
  keys(map, "ui_accept", {SDLK_RETURN, SDLK_KP_ENTER});
  map.bind("ui_accept", JoyButtonBinding{JoyButton::A});
  keys(map, "ui_cancel", {SDLK_ESCAPE});
  map.bind("ui_cancel", JoyButtonBinding{JoyButton::B});
  keys(map, "ui_up", {SDLK_UP});
  keys(map, "ui_down", {SDLK_DOWN});
  keys(map, "ui_left", {SDLK_LEFT});
  keys(map, "ui_right", {SDLK_RIGHT});
  map.bind("ui_up", JoyButtonBinding{JoyButton::DPAD_UP});
  map.bind("ui_down", JoyButtonBinding{JoyButton::DPAD_DOWN});
  map.bind("ui_left", JoyButtonBinding{JoyButton::DPAD_LEFT});
  map.bind("ui_right", JoyButtonBinding{JoyButton::DPAD_RIGHT});
}

}  // namespace game
