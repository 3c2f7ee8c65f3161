#include "game/ui/touch_action_button.hpp"

#include "engine/ui/font.hpp"
#include "engine/ui/text_line.hpp"

namespace game {

using engine::InputEventMouseButton;
using engine::InputEventScreenDrag;
using engine::InputEventScreenTouch;
using engine::MouseButton;

TouchActionButton::TouchActionButton(std::string name, std::string label_text, bool toggle_mode)
    : Control(std::move(name)), _label_text(std::move(label_text)), _toggle_mode(toggle_mode) {
  // The button reads its own events; the UI stage must not swallow the touches it leaves.
  set_mouse_filter(engine::MouseFilter::IGNORE);
}

bool TouchActionButton::consume_just_pressed() {
  const bool was = _just_pressed;
  _just_pressed = false;
  return was;
}

bool TouchActionButton::_contains(glm::vec2 p) const {
  return global_rect().has_point(p);
}

void TouchActionButton::_set_active(bool active) {
  _active = active;
}

void TouchActionButton::_on_press(int index) {
  _touch_index = index;
  _just_pressed = true;
  _set_active(_toggle_mode ? !_active : true);
}

void TouchActionButton::_on_release() {
  _touch_index = NO_TOUCH;
  if (!_toggle_mode) _set_active(false);
}

void TouchActionButton::_visibility_changed() {
  // A button switched off by hiding does not come back on with the HUD.
  if (!is_visible_in_tree() && _active) {
    _touch_index = NO_TOUCH;
    _set_active(false);
  }
}

void TouchActionButton::_input(engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  if (auto* touch = event.as<InputEventScreenTouch>()) {
    if (touch->pressed && _touch_index == NO_TOUCH && _contains(touch->position)) {
      _on_press(touch->index);
      event.handled = true;
    } else if (!touch->pressed && touch->index == _touch_index) {
      _on_release();
      event.handled = true;
    }
  } else if (auto* drag = event.as<InputEventScreenDrag>()) {
    if (drag->index != _touch_index) return;
    // A finger that slides off lets a held button go; a toggle keeps its state.
    if (!_toggle_mode && !_contains(drag->position)) {
      _touch_index = NO_TOUCH;
      _set_active(false);
    }
    event.handled = true;
  } else if (auto* mb = event.as<InputEventMouseButton>()) {
    // A captured pointer looks around; it presses nothing on screen.
    if (mb->button != MouseButton::LEFT || pointer_captured()) return;
    if (mb->pressed && _touch_index == NO_TOUCH && _contains(mb->position)) {
      _on_press(MOUSE_TOUCH);
      event.handled = true;
    } else if (!mb->pressed && _touch_index == MOUSE_TOUCH) {
      _on_release();
      event.handled = true;
    }
  }
}

void TouchActionButton::_draw(engine::Canvas& canvas) {
  const engine::Rect2 r(glm::vec2(0.0f), size());
  canvas.draw_rect(
      r, _active ? glm::vec4(0.25f, 0.85f, 0.35f, 0.55f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.14f));
  canvas.draw_rect_outline(
      r, _active ? glm::vec4(0.4f, 1.0f, 0.5f, 0.9f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 2.0f);
  engine::Font* font = get_theme_font();
  if (!font || _label_text.empty()) return;
  const float px = static_cast<float>(LABEL_FONT_SIZE);
  const engine::FaceMetrics m = font->metrics(px);
  const glm::vec2 text_size(font->measure_width(_label_text, px), m.ascent + m.descent);
  // Centred, with the baseline three quarters down the text's height.
  const glm::vec2 origin = (size() - text_size) * 0.5f + glm::vec2(0.0f, text_size.y * 0.75f);
  engine::TextStyle style;
  style.font = font;
  style.size = px;
  style.color = get_theme_color("font_color");
  engine::draw_text_line(canvas, style, _label_text, origin - glm::vec2(0.0f, m.ascent));
}

}  // namespace game
