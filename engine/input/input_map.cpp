/*
 * Holds the actions in the order they were added and translates events into presses, releases and
 * strengths. The methods that change bindings create the action first if needed; the read methods
 * go through find, which reports an unknown name as null.
 */
#include "engine/input/input_map.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void InputMap::add_action(const std::string& action, float deadzone) {
  // An existing action keeps its dead zone, so bind and set_bindings, which pass the default, do
  // not overwrite one chosen earlier.
  if (!has_action(action)) _actions.push_back(Action{action, deadzone, {}});
}

void InputMap::bind(const std::string& action, Binding binding) {
  add_action(action);
  for (auto& a : _actions)
    if (a.name == action) a.bindings.push_back(binding);
}

void InputMap::set_bindings(const std::string& action, std::vector<Binding> bindings) {
  add_action(action);
  for (auto& a : _actions)
    if (a.name == action) a.bindings = std::move(bindings);
}

bool InputMap::has_action(std::string_view action) const { return find(action) != nullptr; }

std::vector<std::string> InputMap::actions() const {
  std::vector<std::string> names;
  for (const auto& a : _actions) names.push_back(a.name);
  return names;
}

const std::vector<Binding>* InputMap::bindings(std::string_view action) const {
  // The returned pointer leads into _actions, so adding an action may invalidate it. Null means an
  // unknown action, an empty list one without bindings.
  const Action* a = find(action);
  return a ? &a->bindings : nullptr;
}

const InputMap::Action* InputMap::find(std::string_view action) const {
  for (const auto& a : _actions)
    if (a.name == action) return &a;
  return nullptr;
}

std::optional<ActionMatch> InputMap::match(const InputEvent& event, std::string_view action) const {
  const Action* a = find(action);
  if (!a) return std::nullopt;
  for (const auto& b : a->bindings) {
    if (auto* kb = std::get_if<KeyBinding>(&b)) {
      if (auto* e = event.as<InputEventKey>(); e && e->keycode == kb->key)
        return ActionMatch{e->pressed, e->pressed ? 1.0f : 0.0f};
    } else if (auto* mb = std::get_if<MouseButtonBinding>(&b)) {
      if (auto* e = event.as<InputEventMouseButton>(); e && e->button == mb->button)
        return ActionMatch{e->pressed, e->pressed ? 1.0f : 0.0f};
    } else if (auto* jb = std::get_if<JoyButtonBinding>(&b)) {
      if (auto* e = event.as<InputEventJoypadButton>(); e && e->button == jb->button)
        return ActionMatch{e->pressed, e->pressed ? 1.0f : 0.0f};
    } else if (auto* ja = std::get_if<JoyAxisBinding>(&b)) {
      if (auto* e = event.as<InputEventJoypadMotion>(); e && e->axis == ja->axis) {
        // The direction flips the negative half, so both halves share one test: a value of -0.75
        // bound to -1 gives 0.75.
        const float along = e->value * ja->direction;
        // The far side of the axis releases this half, the near side presses it by its strength.
        const bool pressed = along >= a->deadzone;
        // Rescales what lies beyond the dead zone to 0..1: with a dead zone of 0.5, 0.75 gives
        // 0.5.
        const float strength = pressed ? std::clamp((along - a->deadzone) / (1.0f - a->deadzone), 0.0f, 1.0f) : 0.0f;
        // Exactly at the dead zone the strength would be 0; the minimum keeps a pressed action
        // from reporting none.
        return ActionMatch{pressed, pressed ? std::max(strength, 0.001f) : 0.0f};
      }
    }
  }
  // Differs from a match that is not pressed, which would release the action.
  return std::nullopt;
}

}  // namespace engine
