#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

struct KeyBinding { KeyCode key; };
struct MouseButtonBinding { MouseButton button; };
struct JoyButtonBinding { JoyButton button; };
struct JoyAxisBinding { JoyAxis axis; float direction; };  // +1 or -1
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
