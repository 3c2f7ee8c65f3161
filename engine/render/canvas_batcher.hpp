#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas.hpp"

namespace engine {

// One corner of a 2D quad. Shapes are drawn from a signed distance in the fragment shader,
// so rounded rectangles, circles and outlines are all plain quads.
struct CanvasVertex {
  glm::vec2 position;   // screen pixels
  glm::vec2 uv;         // 0..1 of a texture, or atlas pixels
  glm::vec4 color;      // straight alpha
  glm::vec2 local;      // from the shape's centre
  glm::vec2 half_size;  // of the shape
  glm::vec2 shape;      // corner radius, line width (0 fills)
  float sampled;        // 1: texture times colour; 0: the shape in a flat colour
};

// A run of vertices drawn in one call: one picture (or none) and one clip. Shapes need no
// picture, so they join whatever run is open.
struct CanvasBatch {
  const Texture* texture = nullptr;
  const GlyphAtlas* atlas = nullptr;
  std::optional<Rect2> clip;
  size_t first = 0;
  size_t count = 0;
};

// The Canvas primitives turned into batched triangles on the CPU; a GL backend draws them.
class CanvasBatcher : public Canvas {
 public:
  void clear();
  const std::vector<CanvasVertex>& vertices() const { return _vertices; }
  const std::vector<CanvasBatch>& batches() const { return _batches; }

 protected:
  void _fill_rect(const Rect2& rect, const glm::vec4& color, float corner_radius) override;
  void _stroke_rect(const Rect2& rect, const glm::vec4& color, float line_width,
                    float corner_radius) override;
  void _fill_circle(glm::vec2 center, float radius, const glm::vec4& color) override;
  void _stroke_circle(glm::vec2 center, float radius, const glm::vec4& color,
                      float line_width) override;
  void _draw_texture(const Texture& texture, const Rect2& rect, const Rect2& uv,
                     const glm::vec4& color) override;
  void _draw_glyphs(const GlyphAtlas& atlas, std::span<const ScreenGlyph> glyphs,
                    std::string_view text) override;

 private:
  void shape(const Rect2& rect, const glm::vec4& color, float corner_radius, float line_width);
  void sampled_quad(const Rect2& rect, const Rect2& uv, const glm::vec4& color);
  // The open batch if it can take this picture, else a new one.
  void use(const Texture* texture, const GlyphAtlas* atlas);

  std::vector<CanvasVertex> _vertices;
  std::vector<CanvasBatch> _batches;
};

}  // namespace engine
