#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"

namespace engine {

class Control;

// How a control draws a line of text.
struct TextStyle {
  Font* font = nullptr;
  float size = 20.0f;
  glm::vec4 color{1.0f};
  glm::vec4 shadow_color{0.0f};
  glm::vec2 shadow_offset{0.0f};

  // The control's theme: "font", `size_name`, `color_name`, "font_shadow_color" and the
  // shadow offsets.
  static TextStyle of(const Control& control, std::string_view color_name = "font_color",
                      std::string_view size_name = "font_size");
};

// Draws one line with its top-left corner at `top_left` (the baseline lies an ascent below).
void draw_text_line(Canvas& canvas, const TextStyle& style, std::string_view text,
                    glm::vec2 top_left);

}  // namespace engine
