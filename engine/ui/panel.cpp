/*
 * Draws three kinds of background box: a themed panel, a themed panel that also lays out children,
 * and a rectangle of one colour. Each one draws from its own origin over its full size, and each
 * stops the pointer.
 */
#include "engine/ui/panel.hpp"

namespace engine {

Panel::Panel(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::STOP);
}

void Panel::_draw(Canvas& canvas) {
  get_theme_stylebox("panel").draw(canvas, Rect2(glm::vec2(0.0f), size()));
}

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
  set_mouse_filter(MouseFilter::STOP);
}

glm::vec2 PanelContainer::_get_minimum_size() const {
  glm::vec2 out(0.0f);
  // Children share one content rectangle and may overlap, so the largest size on each axis is
  // taken, not the sum.
  for (auto* c : visible_child_controls()) out = glm::max(out, c->combined_minimum_size());
  return out + get_theme_stylebox("panel").margin_size();
}

void PanelContainer::_sort_children() {
  const Rect2 content = get_theme_stylebox("panel").content_rect(Rect2(glm::vec2(0.0f), size()));
  for (auto* c : visible_child_controls()) fit_child_in_rect(*c, content);
}

void PanelContainer::_draw(Canvas& canvas) {
  get_theme_stylebox("panel").draw(canvas, Rect2(glm::vec2(0.0f), size()));
}

ColorRect::ColorRect(std::string name, glm::vec4 color) : Control(std::move(name)), _color(color) {
  set_mouse_filter(MouseFilter::STOP);
}

void ColorRect::_draw(Canvas& canvas) {
  canvas.draw_rect(Rect2(glm::vec2(0.0f), size()), _color);
}

}  // namespace engine
