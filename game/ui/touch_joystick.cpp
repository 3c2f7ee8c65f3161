/*
 * Turns one pointer, a finger or the left mouse button, into a knob offset and an axis. _input
 * claims a pointer by storing its index in _active_touch_index, passes its later positions to
 * _update_knob, and calls _reset when it is lifted. While an index is stored, a press by another
 * pointer is neither taken nor marked handled, so it stays free for the rest of the game.
 */
#include "game/ui/touch_joystick.hpp"

namespace game {

using engine::InputEventMouseButton;
using engine::InputEventMouseMotion;
using engine::InputEventScreenDrag;
using engine::InputEventScreenTouch;
using engine::MouseButton;

TouchJoystick::TouchJoystick(std::string name) : Control(std::move(name)) {
  // The stick reads its own events; the UI stage must not swallow the touches it leaves.
  set_mouse_filter(engine::MouseFilter::IGNORE);
  set_custom_minimum_size(glm::vec2(2.0f * BASE_RADIUS));
}

glm::vec2 TouchJoystick::clamp_offset(glm::vec2 offset, float max_length) {
  const float length = glm::length(offset);
  // With a limit of zero or more, a zero offset leaves here too, before the division by its
  // length.
  if (length <= max_length) return offset;
  return offset * (max_length / length);
}

bool TouchJoystick::_contains(glm::vec2 p) const {
  return global_rect().has_point(p);
}

void TouchJoystick::_update_knob(glm::vec2 screen_point) {
  // The offset counts from the middle of the control. With a limit of 85 - 19 = 66, a pointer 132
  // to the right gives a knob at (66, 0) and an axis of (1, 0); one 33 to the right gives an axis
  // of (0.5, 0).
  _knob_offset = clamp_offset(to_local(screen_point) - size() * 0.5f, MAX_KNOB_OFFSET);
  _axis = _knob_offset / MAX_KNOB_OFFSET;
}

void TouchJoystick::_reset() {
  _active_touch_index = NO_TOUCH;
  _knob_offset = glm::vec2(0.0f);
  _axis = glm::vec2(0.0f);
}

void TouchJoystick::_visibility_changed() {
  if (!is_visible_in_tree()) _reset();
}

void TouchJoystick::_input(engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  if (auto* touch = event.as<InputEventScreenTouch>()) {
    if (touch->pressed && _active_touch_index == NO_TOUCH && _contains(touch->position)) {
      _active_touch_index = touch->index;
      _update_knob(touch->position);
      event.handled = true;
    } else if (!touch->pressed && touch->index == _active_touch_index) {
      _reset();
      event.handled = true;
    }
  } else if (auto* drag = event.as<InputEventScreenDrag>()) {
    if (drag->index == _active_touch_index) {
      _update_knob(drag->position);
      event.handled = true;
    }
  } else if (auto* mb = event.as<InputEventMouseButton>()) {
    // A captured pointer looks around; it presses nothing on screen.
    if (mb->button != MouseButton::LEFT || pointer_captured()) return;
    if (mb->pressed && _active_touch_index == NO_TOUCH && _contains(mb->position)) {
      _active_touch_index = MOUSE_TOUCH;
      _update_knob(mb->position);
      event.handled = true;
    } else if (!mb->pressed && _active_touch_index == MOUSE_TOUCH) {
      _reset();
      event.handled = true;
    }
  } else if (auto* mm = event.as<InputEventMouseMotion>()) {
    // Motion while the mouse does not hold the stick is left unhandled for others.
    if (_active_touch_index == MOUSE_TOUCH) {
      _update_knob(mm->position);
      event.handled = true;
    }
  }
}

void TouchJoystick::_draw(engine::Canvas& canvas) {
  const glm::vec2 centre = size() * 0.5f;
  canvas.draw_circle(centre, BASE_RADIUS, {1.0f, 1.0f, 1.0f, 0.18f});
  canvas.draw_ring(centre, BASE_RADIUS, {1.0f, 1.0f, 1.0f, 0.4f}, 3.0f);
  canvas.draw_circle(centre + _knob_offset, KNOB_RADIUS, {1.0f, 1.0f, 1.0f, 0.55f});
}

}  // namespace game
