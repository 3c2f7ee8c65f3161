/*
 * Turns local draw calls into screen-space primitives for the backend. Each shape call maps its
 * geometry and lengths through the current transform, tints the colour, and lets visible() decide
 * whether the backend is called at all. The current transform, clip and modulate are kept outside
 * their stacks, which hold only the values to go back to, so each push needs a matching pop.
 */
#include "engine/ui/canvas.hpp"

namespace engine {

bool Canvas::visible(const Rect2& b, const glm::vec4& color) const {
  if (color.a <= 0.0f) return false;
  // A clip without area hides everything, since no intersection with it has area.
  if (_clip && !_clip->intersection(b).has_area()) return false;
  return true;
}

void Canvas::draw_rect(const Rect2& rect, const glm::vec4& color, float corner_radius) {
  const Rect2 r = _transform.apply(rect);
  const glm::vec4 c = color * _modulate;
  if (!r.has_area() || !visible(r, c)) return;
  _fill_rect(r, c, corner_radius * _transform.scale);
}

void Canvas::draw_rect_outline(const Rect2& rect, const glm::vec4& color, float line_width,
                               float corner_radius) {
  const Rect2 r = _transform.apply(rect);
  const glm::vec4 c = color * _modulate;
  const float w = line_width * _transform.scale;
  // Half of the line lies outside the edge, so the test uses the grown rectangle. The rectangle
  // itself may lack area: one of zero height still reaches the backend.
  if (w <= 0.0f || !visible(r.grown(w * 0.5f), c)) return;
  _stroke_rect(r, c, w, corner_radius * _transform.scale);
}

void Canvas::draw_circle(glm::vec2 center, float radius, const glm::vec4& color) {
  const glm::vec2 p = _transform.apply(center);
  const float r = radius * _transform.scale;
  const glm::vec4 c = color * _modulate;
  if (r <= 0.0f || !visible(Rect2(p - r, glm::vec2(2.0f * r)), c)) return;
  _fill_circle(p, r, c);
}

void Canvas::draw_ring(glm::vec2 center, float radius, const glm::vec4& color, float line_width) {
  const glm::vec2 p = _transform.apply(center);
  const float r = radius * _transform.scale;
  const float w = line_width * _transform.scale;
  const glm::vec4 c = color * _modulate;
  const float outer = r + w * 0.5f;
  if (r <= 0.0f || w <= 0.0f || !visible(Rect2(p - outer, glm::vec2(2.0f * outer)), c)) return;
  _stroke_circle(p, r, c, w);
}

void Canvas::draw_texture(const Texture& texture, const Rect2& rect, const glm::vec4& color,
                          const Rect2& uv) {
  const Rect2 r = _transform.apply(rect);
  const glm::vec4 c = color * _modulate;
  if (!r.has_area() || !visible(r, c)) return;
  _draw_texture(texture, r, uv, c);
}

void Canvas::draw_glyphs(const GlyphRun& run, glm::vec2 origin, const glm::vec4& color) {
  if (!run.atlas || run.quads.empty()) return;
  const glm::vec4 tinted = color * _modulate;
  // Colour glyphs keep their own colours and take only the opacity of the text.
  const glm::vec4 untinted = glm::vec4(_modulate.r, _modulate.g, _modulate.b, tinted.a);
  // Both colours share this opacity, so one test covers tinted and colour glyphs.
  if (tinted.a <= 0.0f) return;
  std::vector<ScreenGlyph> out;
  out.reserve(run.quads.size());
  for (const auto& q : run.quads) {
    const Rect2 r = _transform.apply(Rect2(origin + q.rect.position, q.rect.size));
    // Glyphs are dropped one by one, so a long line in a narrow clip sends only those that overlap
    // it.
    if (!r.has_area() || (_clip && !_clip->intersection(r).has_area())) continue;
    out.push_back(ScreenGlyph{r, q.uv, q.colored ? untinted : tinted});
  }
  if (!out.empty()) _draw_glyphs(*run.atlas, out, run.text);
}

void Canvas::push_transform(const Transform2D& t) {
  _transforms.push_back(_transform);
  // With an outer scale of 2 and offset of 10, pushing an offset of 5 puts the local origin at 5 *
  // 2 + 10 = 20.
  _transform = _transform * t;
}

void Canvas::pop_transform() {
  if (_transforms.empty()) return;
  _transform = _transforms.back();
  _transforms.pop_back();
}

void Canvas::push_clip(const Rect2& local_rect) {
  // An unset clip is saved too, so the matching pop returns to no clipping.
  _clips.push_back(_clip);
  // Fixed in screen pixels now, so transforms pushed later do not move the clip.
  const Rect2 r = _transform.apply(local_rect);
  _clip = _clip ? _clip->intersection(r) : r;
}

void Canvas::pop_clip() {
  if (_clips.empty()) return;
  _clip = _clips.back();
  _clips.pop_back();
}

void Canvas::push_modulate(const glm::vec4& color) {
  _modulates.push_back(_modulate);
  _modulate *= color;
}

void Canvas::pop_modulate() {
  if (_modulates.empty()) return;
  _modulate = _modulates.back();
  _modulates.pop_back();
}

}  // namespace engine
