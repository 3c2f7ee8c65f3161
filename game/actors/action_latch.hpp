#pragma once
#include <string_view>

namespace engine {
class Input;
}  // namespace engine

namespace game {

// An action that is on while held, or, when the player's options ask for a toggle, switched
// on and off by each press of its key or button (sprint, duck).
class ActionLatch {
 public:
  // Whether the action is on in this physics step; `toggle` is the player's option.
  bool update(const engine::Input& input, std::string_view action, bool toggle);

  // One step of the rule, in plain values.
  static bool next(bool on, bool held, bool just_pressed, bool toggle);

 private:
  bool _on = false;
};

}  // namespace game
