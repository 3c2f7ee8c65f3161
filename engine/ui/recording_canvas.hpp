#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"

namespace engine {

// A canvas that keeps what it was asked to draw, in screen space, for tests.
class RecordingCanvas : public Canvas {
 public:
  enum class Kind { FILL_RECT, STROKE_RECT, FILL_CIRCLE, STROKE_CIRCLE, TEXTURE, GLYPHS };

  struct Command {
    Kind kind;
    Rect2 rect;  // circles: the bounding square
    glm::vec4 color{1.0f};
    float corner_radius = 0.0f;
    float line_width = 0.0f;
    const Texture* texture = nullptr;
    Rect2 uv;
    const GlyphAtlas* atlas = nullptr;
    std::vector<ScreenGlyph> glyphs;
    std::string text;
    std::optional<Rect2> clip;

    glm::vec2 center() const { return rect.center(); }
    float radius() const { return rect.size.x * 0.5f; }
  };

  const std::vector<Command>& commands() const { return _commands; }
  void clear() { _commands.clear(); }
  // The glyph runs drawn, by their text, in order.
  std::vector<std::string> texts() const;
  // The last glyph run that spells `text` (the text itself, drawn over its shadow); null when none.
  const Command* find_text(std::string_view text) const;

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
  Command& add(Kind kind, const Rect2& rect, const glm::vec4& color);
  std::vector<Command> _commands;
};

}  // namespace engine
