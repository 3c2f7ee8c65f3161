/*
 * Keeps the state of the named actions and answers queries about it. parse_event asks the InputMap
 * what an event means for each action and passes matches to set_state, which synthetic presses and
 * releases use too. A change is stamped with the frame counters from set_frame, and the "just"
 * queries compare those stamps with the current counters, so a change shows only until the counter
 * moves on.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

void Input::parse_event(const InputEvent& event) {
  if (auto* m = event.as<InputEventMouseMotion>()) _mouse_position = m->position;
  if (auto* b = event.as<InputEventMouseButton>()) _mouse_position = b->position;
  if (event.as<InputEventScreenTouch>()) _touch_seen = true;
  // Key repeats must not press an action again after release_all has let it go while the key is
  // still held.
  if (event.is_echo()) return;
  for (const auto& action : _map.actions()) {
    if (auto match = _map.match(event, action)) set_state(action, match->pressed, match->strength);
  }
}

void Input::set_state(std::string_view action, bool pressed, float strength) {
  // Creates the state on first use. Its stamps start at UINT64_MAX, so a new action does not look
  // just pressed.
  State& s = _states[std::string(action)];
  // Only a change is stamped: a stick going from strength 0.6 to 0.8 updates the strength but is
  // no new press.
  if (pressed && !s.pressed) {
    s.pressed_process_frame = _process_frame;
    s.pressed_physics_frame = _physics_frame;
  } else if (!pressed && s.pressed) {
    s.released_process_frame = _process_frame;
    s.released_physics_frame = _physics_frame;
  }
  s.pressed = pressed;
  s.strength = pressed ? strength : 0.0f;
}

const Input::State* Input::state(std::string_view action) const {
  auto it = _states.find(std::string(action));
  return it == _states.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
  const State* s = state(action);
  return s && s->pressed;
}

// A press counts for its frame even when the release came in the same frame: on a slow
// frame a quick tap would otherwise be lost.
bool Input::is_action_just_pressed(std::string_view action) const {
  const State* s = state(action);
  if (!s) return false;
  // Physics steps and process frames advance separately, so each kind of code compares with its
  // own counter.
  return _in_physics ? s->pressed_physics_frame == _physics_frame
                     : s->pressed_process_frame == _process_frame;
}

bool Input::is_action_just_released(std::string_view action) const {
  const State* s = state(action);
  if (!s) return false;
  return _in_physics ? s->released_physics_frame == _physics_frame
                     : s->released_process_frame == _process_frame;
}

float Input::get_action_strength(std::string_view action) const {
  const State* s = state(action);
  return s ? s->strength : 0.0f;
}

float Input::get_axis(std::string_view negative, std::string_view positive) const {
  return get_action_strength(positive) - get_action_strength(negative);
}

glm::vec2 Input::get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                            std::string_view pos_y) const {
  glm::vec2 v(get_axis(neg_x, pos_x), get_axis(neg_y, pos_y));
  const float len = glm::length(v);
  // Both axes at 1 have length 1.41 and become about (0.71, 0.71), so diagonals are no faster.
  // Shorter vectors keep their partial tilt, and zero is not divided.
  return len > 1.0f ? v / len : v;
}

void Input::action_press(std::string_view action, float strength) { set_state(action, true, strength); }

void Input::action_release(std::string_view action) { set_state(action, false, 0.0f); }

void Input::release_all() {
  for (auto& [name, s] : _states)
    if (s.pressed) set_state(name, false, 0.0f);
}

}  // namespace engine
