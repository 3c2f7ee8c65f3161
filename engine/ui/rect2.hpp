#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in pixels: top-left corner and size, y downward.
struct Rect2 {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  Rect2() = default;
  Rect2(glm::vec2 pos, glm::vec2 sz) : position(pos), size(sz) {}
  Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  glm::vec2 end() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
  // Left and top edges inside, right and bottom outside, so neighbours never share a point.
  bool has_point(glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  // The overlap; empty (zero size) when the two do not meet.
  Rect2 intersection(const Rect2& o) const {
    const glm::vec2 a = glm::max(position, o.position);
    const glm::vec2 b = glm::min(end(), o.end());
    return Rect2(a, glm::max(b - a, glm::vec2(0.0f)));
  }
  Rect2 grown(float by) const { return Rect2(position - by, size + 2.0f * by); }
  bool operator==(const Rect2&) const = default;
};

}  // namespace engine
