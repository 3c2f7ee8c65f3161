/*
 * Turns pointer, touch and "ui_accept" events into press state and signals, and paints the button
 * from that state. Input arrives in _gui_input, which sends a press through go_down and a release
 * through go_up, so the held flags and the signals stay in step. Disabling, hiding or losing the
 * pointer while held ends in go_up(false), which lets the button up without a click. draw_state
 * reduces the flags to one state, from which the face and the text colour are chosen.
 */
#include "engine/ui/button.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/text_line.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

Button::Button(std::string name, std::string text)
    : Control(std::move(name)), _text(std::move(text)) {
  set_mouse_filter(MouseFilter::STOP);
  set_focus_mode(FocusMode::ALL);
}

void Button::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  // The minimum size is measured from the text, so new text needs a new layout.
  queue_layout();
}

void Button::set_pressed(bool on) {
  if (!_toggle_mode || on == _toggled_on) return;
  // Stored before the signal, so a `toggled` handler that reads button_pressed() gets the new
  // state.
  _toggled_on = on;
  toggled.emit(on);
}

void Button::set_disabled(bool disabled) {
  _disabled = disabled;
  // Once disabled, _gui_input returns at once and would not see the release, so a held button has
  // to be let up here.
  if (disabled && _held) _pointer_cancelled();
}

// The order of the tests is the priority: a toggle that is on and hovered gives PRESSED, and a
// disabled one gives DISABLED whatever else holds.
Button::DrawState Button::draw_state() const {
  if (_disabled) return DrawState::DISABLED;
  if (_held || (_toggle_mode && _toggled_on)) return DrawState::PRESSED;
  if (is_hovered()) return DrawState::HOVER;
  return DrawState::NORMAL;
}

StyleBox Button::face() const {
  if (_flat) return get_theme_stylebox("flat");
  switch (draw_state()) {
    case DrawState::DISABLED:
      return get_theme_stylebox("disabled");
    case DrawState::PRESSED:
      return get_theme_stylebox("pressed");
    case DrawState::HOVER:
      return get_theme_stylebox("hover");
    case DrawState::NORMAL:
      break;
  }
  return get_theme_stylebox("normal");
}

glm::vec2 Button::_get_minimum_size() const {
  // Measured with the resting box in every state, so hovering or pressing does not change the size
  // and move the neighbours.
  const StyleBox box = get_theme_stylebox(_flat ? "flat" : "normal");
  glm::vec2 content(0.0f);
  if (Font* font = get_theme_font()) {
    const float px = static_cast<float>(get_theme_font_size());
    content = {font->measure_width(_text, px), font->line_height(px)};
  }
  return content + box.margin_size();
}

void Button::_draw(Canvas& canvas) {
  const Rect2 r(glm::vec2(0.0f), size());
  const StyleBox box = face();
  box.draw(canvas, r);
  if (has_focus() && !_disabled) get_theme_stylebox("focus").draw(canvas, r.grown(3.0f));

  const char* color_name = "font_color";
  switch (draw_state()) {
    case DrawState::DISABLED:
      color_name = "font_disabled_color";
      break;
    case DrawState::PRESSED:
      color_name = "font_pressed_color";
      break;
    case DrawState::HOVER:
      color_name = "font_hover_color";
      break;
    case DrawState::NORMAL:
      // The focus colour applies only at rest; hover, press and disabled keep their own colours on
      // a focused button.
      if (has_focus()) color_name = "font_focus_color";
      break;
  }
  // A colour given to this button only as "font_color" serves its other states too.
  if (!has_theme_color_override(color_name) && has_theme_color_override("font_color"))
    color_name = "font_color";
  const TextStyle style = TextStyle::of(*this, color_name);
  if (!style.font) return;
  const Rect2 content = box.content_rect(r);
  const float w = style.font->measure_width(_text, style.size);
  const float h = style.font->line_height(style.size);
  float x = content.position.x;
  // In a content box 100 wide, text 60 wide starts 20 in when centred and 40 in when
  // right-aligned. Text wider than the box sticks out equally on both sides when centred.
  if (_alignment == HorizontalAlignment::CENTER) x += (content.size.x - w) * 0.5f;
  if (_alignment == HorizontalAlignment::RIGHT) x += content.size.x - w;
  draw_text_line(canvas, style, _text, {x, content.position.y + (content.size.y - h) * 0.5f});
}

void Button::go_down() {
  _held = true;
  button_down.emit();
}

// Both held flags are cleared before any signal, so handlers see the button already up. On a click
// the toggle flips before `pressed` goes out, so a `pressed` handler reads the new state.
void Button::go_up(bool click) {
  _held = false;
  _held_by_key = false;
  button_up.emit();
  if (!click) return;
  if (UiSystem* ui = ui_system()) ui->button_clicked.emit();
  if (_toggle_mode) {
    _toggled_on = !_toggled_on;
    toggled.emit(_toggled_on);
  }
  pressed.emit();
}

void Button::_pointer_cancelled() {
  if (_held) go_up(false);
}

void Button::_visibility_changed() {
  // This also runs on showing and when an ancestor changes, so the whole chain of parents is
  // asked.
  if (!is_visible_in_tree() && _held) go_up(false);
}

void Button::_gui_input(InputEvent& event) {
  if (_disabled) return;
  if (auto* mb = event.as<InputEventMouseButton>()) {
    if (mb->button != MouseButton::LEFT) return;
    accept_event(event);
    if (mb->pressed && !_held) {
      go_down();
    } else if (!mb->pressed && _held && !_held_by_key) {
      // The place of the release decides: let go outside the button and it comes up without a
      // click.
      go_up(has_point(to_local(mb->position)));
    }
  } else if (auto* st = event.as<InputEventScreenTouch>()) {
    accept_event(event);
    if (st->pressed && !_held) {
      go_down();
    } else if (!st->pressed && _held && !_held_by_key) {
      go_up(has_point(to_local(st->position)));
    }
  } else if (is_inside_tree() &&
             (event.as<InputEventKey>() || event.as<InputEventJoypadButton>())) {
    const InputMap& map = tree().input().map();
    if (event.is_action_pressed("ui_accept", map) && !_held) {
      accept_event(event);
      // Set before go_down, because a button_down handler may disable the button; go_up then
      // clears this flag, and setting it afterwards would leave it true on a button that is up.
      _held_by_key = true;
      go_down();
    } else if (event.is_action_released("ui_accept", map) && _held_by_key) {
      accept_event(event);
      // A key or pad button has no position to test, so its release counts as a click.
      go_up(true);
    } else if (_held_by_key && event.is_action("ui_accept", map)) {
      accept_event(event);  // the key's auto-repeat while it is held
    }
  }
}

}  // namespace engine
