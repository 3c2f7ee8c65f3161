#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/font_face.hpp"

namespace engine {

// A font: a main face and the faces that stand in for the code points it lacks
// (symbols, colour emoji). Shapes and measures text at any pixel size, rasterising
// glyphs into the shared atlas on first use. Needs no GL, so it works headless.
// Without any face (no font file found) every text measures as empty.
class Font {
 public:
  Font(GlyphAtlas& atlas, std::vector<FontFace*> faces);

  bool is_loaded() const { return !_faces.empty(); }
  // Line metrics of the main face.
  FaceMetrics metrics(float size);
  float ascent(float size) { return metrics(size).ascent; }
  float line_height(float size) { return metrics(size).line_height; }

  float measure_width(std::string_view text, float size);
  // One line: its advance and the line height.
  glm::vec2 measure(std::string_view text, float size);
  GlyphRun shape(std::string_view text, float size);
  // Breaks text into lines no wider than max_width: at newlines, between words, and
  // inside a word only when the word alone is too wide.
  std::vector<std::string> wrap(std::string_view text, float size, float max_width);

 private:
  struct Cached {
    GlyphQuad quad;
    float advance = 0.0f;
    bool drawn = false;
  };
  struct Resolved {
    int face;
    uint32_t glyph;
  };
  Resolved resolve(char32_t cp);
  const Cached& glyph(const Resolved& r, int px);
  // Shapes into `run` when given, and returns the advance either way.
  float layout(std::string_view text, float size, GlyphRun* run);
  std::vector<std::string> break_word(std::string_view word, float size, float max_width,
                                      std::string& rest);

  GlyphAtlas& _atlas;
  std::vector<FontFace*> _faces;
  std::unordered_map<char32_t, Resolved> _resolved;
  std::unordered_map<uint64_t, Cached> _glyphs;
  std::unordered_map<int, FaceMetrics> _metrics;
};

}  // namespace engine
