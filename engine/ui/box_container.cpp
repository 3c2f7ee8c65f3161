/*
 * Lays out the visible children in one row or column. The minimum size and the placement both
 * start from the children's combined minimum sizes, and both index vectors by axis: a is the
 * direction of the box, 1 - a the one across it. Placement first settles each length, then walks
 * along the box handing out slots.
 */
#include "engine/ui/box_container.hpp"

#include <algorithm>

namespace engine {

BoxContainer::BoxContainer(std::string name, bool vertical)
    : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_alignment(Alignment a) {
  _alignment = a;
  queue_layout();
}

glm::vec2 BoxContainer::_get_minimum_size() const {
  const auto kids = visible_child_controls();
  const int a = _vertical ? 1 : 0;
  glm::vec2 out(0.0f);
  for (auto* c : kids) {
    const glm::vec2 m = c->combined_minimum_size();
    out[a] += m[a];
    out[1 - a] = std::max(out[1 - a], m[1 - a]);
  }
  // Without the check, size() - 1 would wrap around for an empty box. Children of 10, 20 and 30
  // with a separation of 4 need 68.
  if (!kids.empty()) out[a] += separation() * (kids.size() - 1);
  return out;
}

void BoxContainer::_sort_children() {
  const auto kids = visible_child_controls();
  if (kids.empty()) return;
  const int a = _vertical ? 1 : 0;
  const glm::vec2 box = size();
  const float sep = separation();
  const size_t n = kids.size();

  std::vector<float> mins(n), lengths(n);
  std::vector<bool> expands(n);
  float min_total = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    mins[i] = kids[i]->combined_minimum_size()[a];
    lengths[i] = mins[i];
    expands[i] = ((_vertical ? kids[i]->size_flags_vertical() : kids[i]->size_flags_horizontal()) &
                  Control::SIZE_EXPAND) != 0;
    min_total += mins[i];
  }
  const float available = box[a] - sep * (n - 1);
  // Expanding children share the room by ratio; one whose minimum exceeds its share
  // keeps its minimum and drops out of the sharing, until the shares hold.
  bool any_expand = false;
  // For a room of 100 and three children of ratio 1 with minimums 60, 10 and 10, the first share
  // of 33.3 is too small for the 60. That child is fixed, and the next pass splits the remaining
  // 40 into 20 and 20. Each repeat fixes at least one child, so the loop ends.
  while (true) {
    float room = available, ratio_total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      if (expands[i])
        ratio_total += kids[i]->stretch_ratio();
      else
        room -= mins[i];
    }
    // Nobody is left to share, so every length stays at its minimum.
    if (ratio_total <= 0.0f) break;
    bool fixed_one = false;
    for (size_t i = 0; i < n; ++i) {
      if (!expands[i]) continue;
      const float share = room * kids[i]->stretch_ratio() / ratio_total;
      if (share < mins[i]) {
        expands[i] = false;
        fixed_one = true;
      }
    }
    if (fixed_one) continue;
    for (size_t i = 0; i < n; ++i)
      if (expands[i]) lengths[i] = room * kids[i]->stretch_ratio() / ratio_total;
    any_expand = true;
    break;
  }
  float used = sep * (n - 1);
  for (float l : lengths) used += l;
  float pos = 0.0f;
  // Expanding children use up the room, so alignment matters only without them. With a box of 100
  // and 68 used, CENTER starts at 16 and END at 32; children too long for the box make the start
  // negative.
  if (!any_expand) {
    if (_alignment == Alignment::CENTER) pos = (box[a] - used) * 0.5f;
    if (_alignment == Alignment::END) pos = box[a] - used;
  }
  for (size_t i = 0; i < n; ++i) {
    Rect2 slot;
    slot.position[a] = pos;
    slot.size[a] = lengths[i];
    slot.position[1 - a] = 0.0f;
    // Each slot spans the whole box crosswise.
    slot.size[1 - a] = box[1 - a];
    fit_child_in_rect(*kids[i], slot);
    pos += lengths[i] + sep;
  }
}

}  // namespace engine
