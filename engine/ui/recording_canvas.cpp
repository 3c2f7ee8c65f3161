/*
 * Stores each drawing call as a Command instead of painting it, so that the list can be searched
 * afterwards. The drawing overrides go through add(), which fills the common fields, and then set
 * what is particular to their kind. Commands stay in drawing order until clear().
 */
#include "engine/ui/recording_canvas.hpp"

namespace engine {

// The returned reference is good only until the next add(), which may reallocate the vector;
// callers finish filling it at once.
RecordingCanvas::Command& RecordingCanvas::add(Kind kind, const Rect2& rect,
                                               const glm::vec4& color) {
  Command c;
  c.kind = kind;
  c.rect = rect;
  c.color = color;
  // The clip is copied now, since the canvas may have another one by the time the command is read.
  c.clip = clip_rect();
  _commands.push_back(std::move(c));
  return _commands.back();
}

std::vector<std::string> RecordingCanvas::texts() const {
  std::vector<std::string> out;
  for (const auto& c : _commands)
    if (c.kind == Kind::GLYPHS) out.push_back(c.text);
  return out;
}

// The pointer leads into _commands, so further drawing or clear() can invalidate it.
const RecordingCanvas::Command* RecordingCanvas::find_text(std::string_view text) const {
  for (auto it = _commands.rbegin(); it != _commands.rend(); ++it)
    if (it->kind == Kind::GLYPHS && it->text == text) return &*it;
  return nullptr;
}

void RecordingCanvas::_fill_rect(const Rect2& rect, const glm::vec4& color, float corner_radius) {
  add(Kind::FILL_RECT, rect, color).corner_radius = corner_radius;
}

void RecordingCanvas::_stroke_rect(const Rect2& rect, const glm::vec4& color, float line_width,
                                   float corner_radius) {
  auto& c = add(Kind::STROKE_RECT, rect, color);
  c.line_width = line_width;
  c.corner_radius = corner_radius;
}

void RecordingCanvas::_fill_circle(glm::vec2 center, float radius, const glm::vec4& color) {
  // A circle at (50, 40) with radius 10 is kept as position (40, 30) and size 20, from which
  // center() and radius() recover it.
  add(Kind::FILL_CIRCLE, Rect2(center - radius, glm::vec2(2.0f * radius)), color);
}

void RecordingCanvas::_stroke_circle(glm::vec2 center, float radius, const glm::vec4& color,
                                     float line_width) {
  add(Kind::STROKE_CIRCLE, Rect2(center - radius, glm::vec2(2.0f * radius)), color).line_width =
      line_width;
}

void RecordingCanvas::_draw_texture(const Texture& texture, const Rect2& rect, const Rect2& uv,
                                    const glm::vec4& color) {
  auto& c = add(Kind::TEXTURE, rect, color);
  // Only the address is kept, so the texture must still exist if a reader follows it.
  c.texture = &texture;
  c.uv = uv;
}

void RecordingCanvas::_draw_glyphs(const GlyphAtlas& atlas, std::span<const ScreenGlyph> glyphs,
                                   std::string_view text) {
  // Needs at least one glyph. The bounds start at the first and widen to enclose the rest.
  Rect2 bounds = glyphs.front().rect;
  for (const auto& g : glyphs) {
    const glm::vec2 a = glm::min(bounds.position, g.rect.position);
    const glm::vec2 b = glm::max(bounds.end(), g.rect.end());
    bounds = Rect2(a, b - a);
  }
  // The colour of the first glyph stands for the whole run; the others remain in the copied
  // glyphs.
  auto& c = add(Kind::GLYPHS, bounds, glyphs.front().color);
  c.atlas = &atlas;
  c.glyphs.assign(glyphs.begin(), glyphs.end());
  c.text = std::string(text);
}

}  // namespace engine
