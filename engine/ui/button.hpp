#pragma once
#include <string>

#include "engine/ui/control.hpp"

namespace engine {

// A push button, or with toggle mode a button that stays pressed until pressed again.
// A click (press and release over the button with the left mouse button or a finger)
// or "ui_accept" while focused emits `pressed`; the moment it goes down and comes up
// emit `button_down` and `button_up`; a toggle also emits `toggled` with its new state,
// before `pressed`. A disabled button takes the pointer but does nothing. A flat button
// draws no face, only its text.
class Button : public Control {
 public:
  explicit Button(std::string name = "Button", std::string text = "");
  std::string_view theme_type() const override { return "Button"; }

  const std::string& text() const { return _text; }
  void set_text(std::string text);
  HorizontalAlignment alignment() const { return _alignment; }
  void set_alignment(HorizontalAlignment a) { _alignment = a; }

  bool toggle_mode() const { return _toggle_mode; }
  void set_toggle_mode(bool toggle) { _toggle_mode = toggle; }
  // The state of a toggle button.
  bool button_pressed() const { return _toggled_on; }
  // Sets a toggle button's state and emits `toggled` when it changes (never `pressed`).
  void set_pressed(bool on);
  // Sets the state without any signal.
  void set_pressed_no_signal(bool on) { _toggled_on = on; }
  // A toggle button's state; for a push button, whether it is held down now.
  bool is_pressed() const { return _toggle_mode ? _toggled_on : _held; }
  bool is_held() const { return _held; }

  bool disabled() const { return _disabled; }
  void set_disabled(bool disabled);
  bool flat() const { return _flat; }
  void set_flat(bool flat) { _flat = flat; }

  Signal<> pressed;
  Signal<> button_down;
  Signal<> button_up;
  Signal<bool> toggled;

  enum class DrawState { NORMAL, HOVER, PRESSED, DISABLED };
  DrawState draw_state() const;

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;
  void _pointer_cancelled() override;
  void _visibility_changed() override;

 private:
  void go_down();
  // Lets the button up; a click when `click` is true.
  void go_up(bool click);
  StyleBox face() const;

  std::string _text;
  HorizontalAlignment _alignment = HorizontalAlignment::CENTER;
  bool _toggle_mode = false;
  bool _toggled_on = false;
  bool _held = false;
  bool _held_by_key = false;
  bool _disabled = false;
  bool _flat = false;
};

}  // namespace engine
