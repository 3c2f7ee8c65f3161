/*
 * Asks for the largest minimum width and height among its visible children, which overlap if there
 * are several.
 */
#include "engine/ui/center_container.hpp"

#include <cmath>

namespace engine {

glm::vec2 CenterContainer::_get_minimum_size() const {
  glm::vec2 out(0.0f);
  for (auto* c : visible_child_controls()) out = glm::max(out, c->combined_minimum_size());
  return out;
}

void CenterContainer::_sort_children() {
  const glm::vec2 box = size();
  for (auto* c : visible_child_controls()) {
    // A box 101 wide and a child 40 wide give 30.5, floored to 30.
    const glm::vec2 m = c->combined_minimum_size();
    // Whole pixels keep centred text crisp.
    c->set_rect_from_container(Rect2(glm::floor((box - m) * 0.5f), m));
  }
}

}  // namespace engine
