#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/resources/config_file.hpp"

namespace game {

// An action the player can bind, in the Controls page's order.
struct BindableAction {
  const char* name;     // the input action
  const char* caption;  // as the page shows it
};

enum class BindingDevice { KEYBOARD_MOUSE = 0, GAMEPAD = 1 };

// What a rebinding did, with the short line the Controls page shows (empty for a plain bind).
struct BindOutcome {
  enum Kind { BOUND, SWAPPED, REFUSED };
  Kind kind = BOUND;
  std::string message;
};

// The player's bindings, in plain values: for each bindable action its keys and mouse
// buttons, and its controller buttons and axes. No binding ever belongs to two actions: a
// binding taken from another action is swapped for the one it replaces, and one that would
// leave the other action with nothing on that device is refused. A default-made set holds
// the game's own bindings.
class InputBindings {
 public:
  InputBindings();

  static const std::vector<BindableAction>& actions();
  // The caption of a bindable action; the action's own name for any other.
  static std::string caption(std::string_view action);

  const std::vector<engine::Binding>& bindings(std::string_view action, BindingDevice device) const;
  // The binding becomes the action's only one on its device.
  BindOutcome bind(std::string_view action, const engine::Binding& binding);
  void reset() { *this = InputBindings(); }

  // What the screen shows: "W / Up", or a dash for nothing.
  std::string label(std::string_view action, BindingDevice device) const;

  // Sections "keys" and "controller": each action with the names of its bindings.
  void write_to(engine::ConfigFile& file) const;
  // Takes the file's bindings. An action that names something unknown, or a binding that
  // an action before it already has, keeps its default on that device; each such action
  // gives one line in the returned list.
  std::vector<std::string> read_from(const engine::ConfigFile& file);

  // Puts these bindings into the map, in place of the bindable actions' present ones.
  void apply_to(engine::InputMap& map) const;

  bool operator==(const InputBindings&) const = default;

 private:
  using Lists = std::array<std::vector<engine::Binding>, 2>;
  struct Entry {
    std::string action;
    Lists lists;
    bool operator==(const Entry&) const = default;
  };
  Entry* _find(std::string_view action);
  const Entry* _find(std::string_view action) const;
  // The other action that has this binding on its device, or null.
  Entry* _holder(const engine::Binding& binding, const Entry* except);

  std::vector<Entry> _entries;
};

// Fills the input map with every action of the game: the player's bindings, the analogue
// dead zones, and the screens' own keys (arrows, Enter, Escape, the D-pad).
void install_input_bindings(engine::InputMap& map, const InputBindings& bindings = {});

}  // namespace game
