/*
 * Scrolls a child vertically by sliding it up and down behind the container's clipped rectangle.
 * The state is one offset in pixels: wheel, drag and focus change it through set_scroll_vertical,
 * which clamps it and queues a layout, and _sort_children then places the child at minus that
 * offset. The bar is drawn from the same offset and takes room from the child's width while there
 * is something to scroll.
 */
#include "engine/ui/scroll_container.hpp"

#include <algorithm>

namespace engine {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  set_clip_contents(true);
}

Control* ScrollContainer::content() const {
  const auto kids = visible_child_controls();
  return kids.empty() ? nullptr : kids.front();
}

// Never less than the view when there is content, so a short child fills it: 200 pixels of content
// in a 300 pixel box gives 300, and max_scroll is 0.
float ScrollContainer::content_height() const {
  Control* c = content();
  return c ? std::max(c->combined_minimum_size().y, size().y) : 0.0f;
}

float ScrollContainer::max_scroll() const {
  return std::max(0.0f, content_height() - size().y);
}

// Of the 6 added pixels, _draw leaves 2 to the right of the bar; the other 4 separate it from the
// content.
float ScrollContainer::bar_room() const {
  return max_scroll() > 0.0f ? get_theme_constant("scroll_bar_width", 6.0f) + 6.0f : 0.0f;
}

void ScrollContainer::set_scroll_vertical(float pixels) {
  const float s = std::clamp(pixels, 0.0f, max_scroll());
  if (s == _scroll) return;
  _scroll = s;
  queue_layout();
}

glm::vec2 ScrollContainer::_get_minimum_size() const {
  Control* c = content();
  return {c ? c->combined_minimum_size().x + bar_room() : 0.0f, 0.0f};
}

void ScrollContainer::_sort_children() {
  // The content may have shrunk or the box grown since the offset was set, so it is clamped again
  // before use.
  _scroll = std::clamp(_scroll, 0.0f, max_scroll());
  const glm::vec2 box = size();
  const float h = content_height();
  // Only the first visible child scrolls; a scroll container holds one.
  if (Control* c = content())
    c->set_rect_from_container(Rect2(0.0f, -_scroll, std::max(0.0f, box.x - bar_room()), h));
}

void ScrollContainer::ensure_control_visible(const Control& control) {
  const Control* c = content();
  if (!c) return;
  // The control's rectangle in the content's coordinates.
  const Rect2 in_content(control.global_position() - c->global_position(),
                         control.global_rect().size);
  // With a view of 300 at scroll 100, a control from 380 to 420 ends below 400, so the scroll
  // becomes 420 - 300 = 120.
  const float view = size().y;
  if (in_content.position.y < _scroll)
    set_scroll_vertical(in_content.position.y);
  else if (in_content.end().y > _scroll + view)
    set_scroll_vertical(in_content.end().y - view);
}

void ScrollContainer::_draw(Canvas& canvas) {
  const float max = max_scroll();
  if (max <= 0.0f) return;
  const glm::vec2 box = size();
  const float w = get_theme_constant("scroll_bar_width", 6.0f);
  // The bar shows the visible share: a 300 pixel view of 900 pixels gets a 100 pixel bar, which
  // travels the remaining 200 as the scroll goes from 0 to its maximum.
  const float bar_h = std::max(24.0f, box.y * box.y / content_height());
  const float y = (box.y - bar_h) * (_scroll / max);
  canvas.draw_rect(Rect2(box.x - w - 2.0f, y, w, bar_h), get_theme_color("scroll_bar_color"),
                   w * 0.5f);
}

void ScrollContainer::_gui_input(InputEvent& event) {
  // With nothing to scroll the event stays unaccepted and can go on to a parent.
  if (max_scroll() <= 0.0f) return;
  const float step = get_theme_constant("scroll_step", 48.0f);
  if (auto* mb = event.as<InputEventMouseButton>()) {
    if (!mb->pressed) return;
    if (mb->button == MouseButton::WHEEL_UP) {
      set_scroll_vertical(_scroll - step);
      accept_event(event);
    } else if (mb->button == MouseButton::WHEEL_DOWN) {
      set_scroll_vertical(_scroll + step);
      accept_event(event);
    }
  } else if (auto* mm = event.as<InputEventMouseMotion>()) {
    if ((mm->button_mask & 1u) == 0) return;
    // Pointer motion is in screen pixels, so it is divided by the scale: dragging down 20 at scale
    // 2 lowers the offset by 10.
    set_scroll_vertical(_scroll - mm->relative.y / screen_transform().scale);
    accept_event(event);
  } else if (auto* sd = event.as<InputEventScreenDrag>()) {
    set_scroll_vertical(_scroll - sd->relative.y / screen_transform().scale);
    accept_event(event);
  }
}

}  // namespace engine
