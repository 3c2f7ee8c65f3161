/*
 * Gives containers their shared tools: the list of children to place, and the fitting of one child
 * into a given rectangle.
 */
#include "engine/ui/container.hpp"

namespace engine {

namespace {

// SIZE_FILL is tested first and wins over the shrink flags. Otherwise, for a length of 100 and a
// minimum of 40, the child starts 30 in when centred and 60 in at the end.
void fit_axis(int flags, float min, float start, float length, float& out_pos, float& out_len) {
  if (flags & Control::SIZE_FILL) {
    out_pos = start;
    out_len = length;
    return;
  }
  // A minimum longer than the room is cut to it, so the child does not stick out.
  out_len = std::min(min, length);
  if (flags & Control::SIZE_SHRINK_CENTER)
    out_pos = start + (length - out_len) * 0.5f;
  else if (flags & Control::SIZE_SHRINK_END)
    out_pos = start + length - out_len;
  else
    out_pos = start;
}

}  // namespace

Container::Container(std::string name) : Control(std::move(name)) {}

void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
  const glm::vec2 min = child.combined_minimum_size();
  glm::vec2 pos, size;
  fit_axis(child.size_flags_horizontal(), min.x, rect.position.x, rect.size.x, pos.x, size.x);
  fit_axis(child.size_flags_vertical(), min.y, rect.position.y, rect.size.y, pos.y, size.y);
  child.set_rect_from_container(Rect2(pos, size));
}

std::vector<Control*> Container::visible_child_controls() const {
  std::vector<Control*> out;
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible()) out.push_back(c);
  return out;
}

}  // namespace engine
