#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_map.hpp"

namespace engine {

// Whether a binding is a controller's (a button or an axis) rather than the keyboard's or
// the mouse's.
bool is_gamepad_binding(const Binding& binding);

// A binding as a settings file names it: a key by SDL's key name ("A", "Left Shift"), so
// a file stays readable and means the same key on every keyboard layout; a mouse button as
// "Mouse Left"; a controller button or axis by the names of SDL's controller mappings
// ("a", "leftshoulder"), an axis with the side it is pushed to ("+leftx", "-lefty").
std::string binding_name(const Binding& binding);
// The way back; none for a name that means nothing of that kind of device.
std::optional<Binding> binding_from_name(std::string_view name, bool gamepad);

// A binding as the screen shows it: "Space", "Left click", "LB", "Left stick up".
std::string binding_label(const Binding& binding);

}  // namespace engine
