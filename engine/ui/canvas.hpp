#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/glyph_atlas.hpp"
#include "engine/ui/rect2.hpp"

namespace engine {

class Texture;  // engine/resources/texture.hpp

// A uniform scale and a translation: screen = local * scale + offset.
struct Transform2D {
  float scale = 1.0f;
  glm::vec2 offset{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
  glm::vec2 inverse_apply(glm::vec2 p) const { return (p - offset) / scale; }
  Rect2 apply(const Rect2& r) const { return Rect2(apply(r.position), r.size * scale); }
  // This transform after `inner`: first inner, then this.
  Transform2D operator*(const Transform2D& inner) const {
    return Transform2D{scale * inner.scale, apply(inner.offset)};
  }
};

// One glyph of a shaped run: where it goes, relative to the run's origin on the baseline,
// and where it lies in the atlas, in atlas pixels. Colour glyphs are not tinted.
struct GlyphQuad {
  Rect2 rect;
  Rect2 uv;
  bool colored = false;
};

// A line of shaped text, ready to draw: produced by the font code, drawn by a Canvas.
struct GlyphRun {
  const GlyphAtlas* atlas = nullptr;
  std::vector<GlyphQuad> quads;
  float advance = 0.0f;  // pen movement from the origin to the end of the run
  std::string text;      // what the run spells, for tests and debugging
};

// A glyph as the backend receives it: screen rectangle, atlas pixels, final colour.
struct ScreenGlyph {
  Rect2 rect;
  Rect2 uv;
  glm::vec4 color{1.0f};
};

// The 2D drawing surface the UI paints on, in pixels with y downward and (0,0) at the
// top left of the window.
//
// The public draw calls take coordinates in the current local space. The base class
// applies the transform stack, multiplies the colour by the modulate stack, drops what
// is fully clipped or fully transparent, and calls the protected primitives with screen
// coordinates and final straight-alpha colours. A backend implements only the primitives,
// in call order (painter's order, alpha blended), and restricts each to clip_rect()
// (a scissor) when that is set.
class Canvas {
 public:
  static constexpr glm::vec4 WHITE{1.0f};

  virtual ~Canvas() = default;

  void draw_rect(const Rect2& rect, const glm::vec4& color, float corner_radius = 0.0f);
  void draw_rect_outline(const Rect2& rect, const glm::vec4& color, float line_width,
                         float corner_radius = 0.0f);
  void draw_circle(glm::vec2 center, float radius, const glm::vec4& color);
  void draw_ring(glm::vec2 center, float radius, const glm::vec4& color, float line_width);
  // uv in 0..1 of the texture, (0,0) at its top left.
  void draw_texture(const Texture& texture, const Rect2& rect, const glm::vec4& color = WHITE,
                    const Rect2& uv = Rect2(0.0f, 0.0f, 1.0f, 1.0f));
  // origin is the start of the run's baseline.
  void draw_glyphs(const GlyphRun& run, glm::vec2 origin, const glm::vec4& color);

  void push_transform(const Transform2D& t);
  void pop_transform();
  const Transform2D& transform() const { return _transform; }
  // The new clip is the given local rectangle intersected with the current one.
  void push_clip(const Rect2& local_rect);
  void pop_clip();
  // In screen pixels; empty when nothing clips.
  const std::optional<Rect2>& clip_rect() const { return _clip; }
  // Screen pixels per local unit of the UI as laid out, for text to be shaped at the size
  // it is shown at; set by whoever draws the UI.
  float pixel_ratio() const { return _pixel_ratio; }
  void set_pixel_ratio(float ratio) { _pixel_ratio = ratio; }
  void push_modulate(const glm::vec4& color);
  void pop_modulate();
  const glm::vec4& modulate() const { return _modulate; }

 protected:
  // Rounded corners have the given radius (clamped by the backend to half the shorter
  // side); outlines are centred on the shape's edge.
  virtual void _fill_rect(const Rect2& rect, const glm::vec4& color, float corner_radius) = 0;
  virtual void _stroke_rect(const Rect2& rect, const glm::vec4& color, float line_width,
                            float corner_radius) = 0;
  virtual void _fill_circle(glm::vec2 center, float radius, const glm::vec4& color) = 0;
  virtual void _stroke_circle(glm::vec2 center, float radius, const glm::vec4& color,
                              float line_width) = 0;
  virtual void _draw_texture(const Texture& texture, const Rect2& rect, const Rect2& uv,
                             const glm::vec4& color) = 0;
  // The atlas texels (uv in atlas pixels) times each glyph's colour. Upload the atlas
  // again whenever its version() has moved on since the last upload.
  virtual void _draw_glyphs(const GlyphAtlas& atlas, std::span<const ScreenGlyph> glyphs,
                            std::string_view text) = 0;

 private:
  bool visible(const Rect2& screen_bounds, const glm::vec4& color) const;

  Transform2D _transform;
  std::vector<Transform2D> _transforms;
  std::optional<Rect2> _clip;
  std::vector<std::optional<Rect2>> _clips;
  glm::vec4 _modulate{1.0f};
  std::vector<glm::vec4> _modulates;
  float _pixel_ratio = 1.0f;
};

}  // namespace engine
