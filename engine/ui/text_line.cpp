#include "engine/ui/text_line.hpp"

#include "engine/ui/control.hpp"

namespace engine {

TextStyle TextStyle::of(const Control& control, std::string_view color_name,
                        std::string_view size_name) {
  TextStyle s;
  s.font = control.get_theme_font();
  s.size = static_cast<float>(control.get_theme_font_size(size_name));
  s.color = control.get_theme_color(color_name);
  s.shadow_color = control.get_theme_color("font_shadow_color", glm::vec4(0.0f));
  s.shadow_offset = {control.get_theme_constant("shadow_offset_x"),
                     control.get_theme_constant("shadow_offset_y")};
  return s;
}

void draw_text_line(Canvas& canvas, const TextStyle& style, std::string_view text,
                    glm::vec2 top_left) {
  if (!style.font || text.empty()) return;
  // Shaped at the size it has on screen, so a scaled UI keeps its glyphs sharp.
  const float ratio = canvas.pixel_ratio();
  const float size = style.size * ratio;
  const GlyphRun run = style.font->shape(text, size);
  // On whole pixels, so glyph texels meet screen pixels one to one.
  const glm::vec2 origin =
      glm::floor(top_left * ratio + glm::vec2(0.0f, style.font->ascent(size)) + 0.5f);
  canvas.push_transform(Transform2D{1.0f / ratio});
  if (style.shadow_color.a > 0.0f) {
    // The shadow fades with the text.
    glm::vec4 shadow = style.shadow_color;
    shadow.a *= style.color.a;
    canvas.draw_glyphs(run, origin + style.shadow_offset * ratio, shadow);
  }
  canvas.draw_glyphs(run, origin, style.color);
  canvas.pop_transform();
}

}  // namespace engine
