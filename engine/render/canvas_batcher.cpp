/*
 * Turns each canvas primitive into one quad of two triangles and groups the quads into batches
 * that keep the order of the calls. Each draw call first lets use() choose the open batch, then
 * shape() or sampled_quad() appends six vertices and raises that batch's count. A batch's range is
 * therefore contiguous, and vertices must not be added without use() before them.
 */
#include "engine/render/canvas_batcher.hpp"

#include <algorithm>

namespace engine {
namespace {

// Room around a shape for its antialiased edge.
constexpr float EDGE = 1.0f;

}  // namespace

void CanvasBatcher::clear() {
  _vertices.clear();
  _batches.clear();
}

void CanvasBatcher::use(const Texture* texture, const GlyphAtlas* atlas) {
  const bool wants_picture = texture || atlas;
  if (!_batches.empty()) {
    CanvasBatch& open = _batches.back();
    const bool same_clip = open.clip == clip_rect();
    const bool open_has_picture = open.texture || open.atlas;
    // A batch without a picture can still adopt one: its earlier vertices have sampled at 0 and
    // ignore the texture. Shape, glyphs, shape under one clip thus make a single batch, while two
    // different textures make two.
    if (same_clip && (!wants_picture || !open_has_picture)) {
      if (wants_picture) {
        open.texture = texture;
        open.atlas = atlas;
      }
      return;
    }
    if (same_clip && open.texture == texture && open.atlas == atlas) return;
  }
  _batches.push_back({texture, atlas, clip_rect(), _vertices.size(), 0});
}

void CanvasBatcher::shape(const Rect2& rect, const glm::vec4& color, float corner_radius,
                          float line_width) {
  use(nullptr, nullptr);
  const glm::vec2 half = rect.size * 0.5f;
  const glm::vec2 center = rect.center();
  // A radius beyond half the shorter side would break the distance formula, so it is capped there;
  // a 100 by 40 rectangle allows at most 20.
  const float radius = std::clamp(corner_radius, 0.0f, std::min(half.x, half.y));
  // An outline straddles the edge, so half its width lies outside. For a 100 by 40 rectangle with
  // a line of 2, reach is (52, 22).
  const glm::vec2 reach = half + glm::vec2(line_width * 0.5f + EDGE);
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  CanvasVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 local = corners[i] * reach;
    // The local position runs past half_size at the corners, which lets the shader fade the edge
    // outside the shape.
    v[i] = {center + local, {0, 0}, color, local, half, {radius, line_width}, 0.0f};
  }
  _vertices.insert(_vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  _batches.back().count += 6;
}

void CanvasBatcher::sampled_quad(const Rect2& rect, const Rect2& uv, const glm::vec4& color) {
  const glm::vec2 p0 = rect.position, p1 = rect.end();
  const glm::vec2 t0 = uv.position, t1 = uv.end();
  const auto vert = [&](glm::vec2 p, glm::vec2 t) {
    return CanvasVertex{p, t, color, {0, 0}, {0, 0}, {0, 0}, 1.0f};
  };
  const CanvasVertex a = vert(p0, t0), b = vert({p1.x, p0.y}, {t1.x, t0.y}), c = vert(p1, t1),
                     d = vert({p0.x, p1.y}, {t0.x, t1.y});
  _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
  _batches.back().count += 6;
}

void CanvasBatcher::_fill_rect(const Rect2& rect, const glm::vec4& color, float corner_radius) {
  shape(rect, color, corner_radius, 0.0f);
}

void CanvasBatcher::_stroke_rect(const Rect2& rect, const glm::vec4& color, float line_width,
                                 float corner_radius) {
  shape(rect, color, corner_radius, line_width);
}

void CanvasBatcher::_fill_circle(glm::vec2 center, float radius, const glm::vec4& color) {
  // A square whose corner radius is half its side is a circle.
  shape(Rect2(center - radius, glm::vec2(2.0f * radius)), color, radius, 0.0f);
}

void CanvasBatcher::_stroke_circle(glm::vec2 center, float radius, const glm::vec4& color,
                                   float line_width) {
  shape(Rect2(center - radius, glm::vec2(2.0f * radius)), color, radius, line_width);
}

void CanvasBatcher::_draw_texture(const Texture& texture, const Rect2& rect, const Rect2& uv,
                                  const glm::vec4& color) {
  use(&texture, nullptr);
  sampled_quad(rect, uv, color);
}

void CanvasBatcher::_draw_glyphs(const GlyphAtlas& atlas, std::span<const ScreenGlyph> glyphs,
                                 std::string_view /*text*/) {
  use(nullptr, &atlas);
  for (const ScreenGlyph& g : glyphs) sampled_quad(g.rect, g.uv, g.color);
}

}  // namespace engine
