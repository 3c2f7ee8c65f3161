#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

struct KeyBinding {
  KeyCode key;
  bool operator==(const KeyBinding&) const = default;
};
struct MouseButtonBinding {
  MouseButton button;
  bool operator==(const MouseButtonBinding&) const = default;
};
struct JoyButtonBinding {
  JoyButton button;
  bool operator==(const JoyButtonBinding&) const = default;
};
struct JoyAxisBinding {
  JoyAxis axis;
  float direction;  // +1 or -1
  bool operator==(const JoyAxisBinding&) const = default;
};
using Binding = std::variant<KeyBinding, MouseButtonBinding, JoyButtonBinding, JoyAxisBinding>;

// What an event means for one action.
struct ActionMatch {
  bool pressed;
  float strength;  // 0..1
};

// Named actions and the buttons, keys and axes bound to them.
class InputMap {
 public:
  void add_action(const std::string& action, float deadzone = 0.5f);
  void bind(const std::string& action, Binding binding);
  // Puts these bindings in place of the action's (which it gets if it has none).
  void set_bindings(const std::string& action, std::vector<Binding> bindings);
  bool has_action(std::string_view action) const;
  std::vector<std::string> actions() const;
  const std::vector<Binding>* bindings(std::string_view action) const;

  // Whether the event concerns the action, and how.
  std::optional<ActionMatch> match(const InputEvent& event, std::string_view action) const;

 private:
  struct Action {
    std::string name;
    float deadzone;
    std::vector<Binding> bindings;
  };
  const Action* find(std::string_view action) const;
  std::vector<Action> _actions;
};

}  // namespace engine
