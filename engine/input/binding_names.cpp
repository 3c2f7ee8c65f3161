/*
 * Converts bindings to and from text. binding_name and binding_from_name are the two directions of
 * one mapping for storage, built on MOUSE_NAMES and SDL's own string lookups, so a change in one
 * needs its counterpart in the other. binding_label is a separate wording for display, and nothing
 * here reads it back. Both visitors handle each alternative of Binding, so a new alternative does
 * not compile until it is covered here.
 */
#include "engine/input/binding_names.hpp"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <array>

#include "engine/input/overloaded.hpp"

namespace engine {
namespace {

// Read by button when writing a name and by text when reading one. A button missing here, such as
// the wheel, gets an empty name, which reads back as no binding.
constexpr std::array<std::pair<MouseButton, const char*>, 3> MOUSE_NAMES{
    {{MouseButton::LEFT, "Mouse Left"},
     {MouseButton::RIGHT, "Mouse Right"},
     {MouseButton::MIDDLE, "Mouse Middle"}}};

// Indexed by the value of JoyButton, so the order must follow that enum: LEFT_SHOULDER is 9 and
// gives "LB".
constexpr const char* BUTTON_LABELS[] = {
    "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
    "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

std::string axis_label(const JoyAxisBinding& b) {
  // SDL's vertical axes grow downwards, hence a positive LEFT_Y is "down".
  const bool plus = b.direction > 0.0f;
  switch (b.axis) {
    case JoyAxis::LEFT_X:
      return plus ? "Left stick right" : "Left stick left";
    case JoyAxis::LEFT_Y:
      return plus ? "Left stick down" : "Left stick up";
    case JoyAxis::RIGHT_X:
      return plus ? "Right stick right" : "Right stick left";
    case JoyAxis::RIGHT_Y:
      return plus ? "Right stick down" : "Right stick up";
    // A trigger moves to one side only from its rest position, so the direction adds nothing to
    // its label.
    case JoyAxis::TRIGGER_LEFT:
      return "LT";
    case JoyAxis::TRIGGER_RIGHT:
      return "RT";
  }
  return "?";
}

}  // namespace

bool is_gamepad_binding(const Binding& binding) {
  return std::holds_alternative<JoyButtonBinding>(binding) ||
         std::holds_alternative<JoyAxisBinding>(binding);
}

std::string binding_name(const Binding& binding) {
  return std::visit(
      Overloaded{
          [](const KeyBinding& b) { return std::string(SDL_GetKeyName(b.key)); },
          [](const MouseButtonBinding& b) {
            for (const auto& [button, name] : MOUSE_NAMES)
              if (button == b.button) return std::string(name);
            return std::string();
          },
          [](const JoyButtonBinding& b) {
            // The cast relies on JoyButton sharing SDL's numbering. SDL returns null for a value
            // it does not know, and a std::string must not be built from null.
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(b.button));
            return std::string(name ? name : "");
          },
          [](const JoyAxisBinding& b) {
            const char* name =
                SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(b.axis));
            return name ? std::string(b.direction > 0.0f ? "+" : "-") + name : std::string();
          },
      },
      binding);
}

std::optional<Binding> binding_from_name(std::string_view name, bool gamepad) {
  // SDL needs a terminated string, which a string_view does not promise.
  const std::string text(name);
  if (text.empty()) return std::nullopt;
  if (!gamepad) {
    // Mouse names come first, because SDL's key lookup does not know them.
    for (const auto& [button, mouse_name] : MOUSE_NAMES)
      if (text == mouse_name) return MouseButtonBinding{button};
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    return KeyBinding{key};
  }
  if (text[0] == '+' || text[0] == '-') {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(text.c_str() + 1);
    // SDL may know more axes than JoyAxis has; the upper bound keeps the cast within the enum.
    if (axis == SDL_CONTROLLER_AXIS_INVALID || axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
      return std::nullopt;
    return JoyAxisBinding{static_cast<JoyAxis>(axis), text[0] == '+' ? 1.0f : -1.0f};
  }
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
  // Newer SDL versions name buttons beyond the D-pad, such as paddles. Letting them through would
  // give a JoyButton past the end of BUTTON_LABELS.
  if (button == SDL_CONTROLLER_BUTTON_INVALID || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
    return std::nullopt;
  return JoyButtonBinding{static_cast<JoyButton>(button)};
}

std::string binding_label(const Binding& binding) {
  return std::visit(Overloaded{
                        [](const KeyBinding& b) {
                          // SDL's own name is "Escape"; only the label is shortened, the stored
                          // name is not.
                          return std::string(b.key == SDLK_ESCAPE ? "Esc" : SDL_GetKeyName(b.key));
                        },
                        [](const MouseButtonBinding& b) {
                          switch (b.button) {
                            case MouseButton::LEFT:
                              return std::string("Left click");
                            case MouseButton::RIGHT:
                              return std::string("Right click");
                            case MouseButton::MIDDLE:
                              return std::string("Middle click");
                            default:
                              return std::string("Mouse");
                          }
                        },
                        [](const JoyButtonBinding& b) {
                          return std::string(BUTTON_LABELS[static_cast<int>(b.button)]);
                        },
                        [](const JoyAxisBinding& b) { return axis_label(b); },
                    },
                    binding);
}

}  // namespace engine
