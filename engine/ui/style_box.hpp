#pragma once
#include <glm/glm.hpp>

#include "engine/ui/canvas.hpp"

namespace engine {

// The look of a panel or a button face: a filled rectangle with rounded corners, an
// optional border and drop shadow, and the margins its content keeps from the edges.
struct StyleBox {
  glm::vec4 bg_color{0.0f};
  glm::vec4 border_color{0.0f};
  float border_width = 0.0f;
  float corner_radius = 0.0f;
  glm::vec4 shadow_color{0.0f};
  glm::vec2 shadow_offset{0.0f};
  float margin_left = 0.0f;
  float margin_top = 0.0f;
  float margin_right = 0.0f;
  float margin_bottom = 0.0f;

  StyleBox& set_margins(float horizontal, float vertical) {
    margin_left = margin_right = horizontal;
    margin_top = margin_bottom = vertical;
    return *this;
  }
  glm::vec2 margin_size() const { return {margin_left + margin_right, margin_top + margin_bottom}; }
  Rect2 content_rect(const Rect2& r) const {
    return Rect2(r.position + glm::vec2(margin_left, margin_top),
                 glm::max(r.size - margin_size(), glm::vec2(0.0f)));
  }
  void draw(Canvas& canvas, const Rect2& rect) const {
    if (shadow_color.a > 0.0f)
      canvas.draw_rect(Rect2(rect.position + shadow_offset, rect.size), shadow_color,
                       corner_radius);
    if (bg_color.a > 0.0f) canvas.draw_rect(rect, bg_color, corner_radius);
    if (border_width > 0.0f && border_color.a > 0.0f) {
      // Inside the edge, so the border never spills over the rectangle.
      const float h = border_width * 0.5f;
      canvas.draw_rect_outline(Rect2(rect.position + h, rect.size - 2.0f * h), border_color,
                               border_width, corner_radius > h ? corner_radius - h : 0.0f);
    }
  }
};

}  // namespace engine
