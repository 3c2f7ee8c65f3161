#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class InputMap;

// Key codes are SDL's (letters are their lower-case ASCII code); see SDL_keycode.h.
using KeyCode = int32_t;

enum class MouseButton : int { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3, WHEEL_UP = 4, WHEEL_DOWN = 5,
                               WHEEL_LEFT = 6, WHEEL_RIGHT = 7 };

// Game-controller buttons and axes, numbered as SDL's game controller does.
enum class JoyButton : int { A = 0, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK,
                             LEFT_SHOULDER, RIGHT_SHOULDER, DPAD_UP, DPAD_DOWN, DPAD_LEFT,
                             DPAD_RIGHT };
enum class JoyAxis : int { LEFT_X = 0, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT };

// GCC 12 warns that a copy of these may read an unset field when it moves a std::variant
// holding them (ExternalEvent): it follows the copy of every alternative, not only the one
// held. Each field here is set by its constructor, so the warning is false.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

class InputEvent {
 public:
  virtual ~InputEvent() = default;
  bool handled = false;

  template <class T>
  const T* as() const { return dynamic_cast<const T*>(this); }
  template <class T>
  T* as() { return dynamic_cast<T*>(this); }

  // Whether this event is a press (or release) of a button the action is bound to.
  bool is_action(std::string_view action, const InputMap& map) const;
  bool is_action_pressed(std::string_view action, const InputMap& map, bool allow_echo = false) const;
  bool is_action_released(std::string_view action, const InputMap& map) const;

  virtual bool is_pressed() const { return false; }
  virtual bool is_echo() const { return false; }
};

class InputEventKey : public InputEvent {
 public:
  InputEventKey(KeyCode key, bool pressed, bool echo = false) : keycode(key), pressed(pressed), echo(echo) {}
  KeyCode keycode;
  bool pressed;
  bool echo;
  bool is_pressed() const override { return pressed; }
  bool is_echo() const override { return echo; }
};

class InputEventMouseButton : public InputEvent {
 public:
  InputEventMouseButton(MouseButton b, bool pressed, glm::vec2 pos) : button(b), pressed(pressed), position(pos) {}
  MouseButton button;
  bool pressed;
  glm::vec2 position;
  bool double_click = false;
  bool is_pressed() const override { return pressed; }
};

class InputEventMouseMotion : public InputEvent {
 public:
  InputEventMouseMotion(glm::vec2 pos, glm::vec2 rel) : position(pos), relative(rel) {}
  glm::vec2 position;
  glm::vec2 relative;
  uint32_t button_mask = 0;  // bit (button - 1) per held button
};

class InputEventScreenTouch : public InputEvent {
 public:
  InputEventScreenTouch(int idx, bool pressed, glm::vec2 pos) : index(idx), pressed(pressed), position(pos) {}
  int index;
  bool pressed;
  glm::vec2 position;
  bool is_pressed() const override { return pressed; }
};

class InputEventScreenDrag : public InputEvent {
 public:
  InputEventScreenDrag(int idx, glm::vec2 pos, glm::vec2 rel) : index(idx), position(pos), relative(rel) {}
  int index;
  glm::vec2 position;
  glm::vec2 relative;
};

class InputEventJoypadButton : public InputEvent {
 public:
  InputEventJoypadButton(JoyButton b, bool pressed, int device = 0) : button(b), pressed(pressed), device(device) {}
  JoyButton button;
  bool pressed;
  int device;
  bool is_pressed() const override { return pressed; }
};

class InputEventJoypadMotion : public InputEvent {
 public:
  InputEventJoypadMotion(JoyAxis a, float v, int device = 0) : axis(a), value(v), device(device) {}
  JoyAxis axis;
  float value;  // -1..1
  int device;
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace engine
