#pragma once
#include <optional>
#include <variant>

#include <glm/glm.hpp>

#include "engine/input/input_event.hpp"

namespace engine {

// The window or the whole application lost the focus.
struct FocusLost {
  bool operator==(const FocusLost&) const = default;
};

// The size, in pixels, of the window that the user interface lays itself out for.
struct WindowSize {
  glm::ivec2 size{0, 0};
  bool operator==(const WindowSize&) const = default;
};

// One thing from outside the game that its course depends on: an input event, a focus
// loss or a new window size. The game receives these at the start of a step, and a
// replay holds them with the step they arrived in. Held by value, so they copy.
using ExternalEvent = std::variant<InputEventKey, InputEventMouseButton, InputEventMouseMotion,
                                   InputEventScreenTouch, InputEventScreenDrag,
                                   InputEventJoypadButton, InputEventJoypadMotion, FocusLost,
                                   WindowSize>;

// The input event as an external event; none for a kind the game does not take in.
inline std::optional<ExternalEvent> external_event_of(const InputEvent& event) {
  if (auto* e = event.as<InputEventKey>()) return *e;
  if (auto* e = event.as<InputEventMouseButton>()) return *e;
  if (auto* e = event.as<InputEventMouseMotion>()) return *e;
  if (auto* e = event.as<InputEventScreenTouch>()) return *e;
  if (auto* e = event.as<InputEventScreenDrag>()) return *e;
  if (auto* e = event.as<InputEventJoypadButton>()) return *e;
  if (auto* e = event.as<InputEventJoypadMotion>()) return *e;
  return std::nullopt;
}

}  // namespace engine
