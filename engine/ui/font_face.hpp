#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// A glyph rasterised for one pixel size: RGBA8 straight alpha, rows top to bottom,
// placed relative to the pen on the baseline (y up from the baseline to the top).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  float left = 0.0f;  // pen to the bitmap's left edge
  float top = 0.0f;   // baseline to the bitmap's top edge
  float advance = 0.0f;
  bool colored = false;
  std::vector<uint8_t> rgba;
};

struct FaceMetrics {
  float ascent = 0.0f;   // above the baseline, positive
  float descent = 0.0f;  // below the baseline, positive
  float line_height = 0.0f;
};

// One font file opened with FreeType. Outline faces are rendered at any size; a colour
// bitmap face (emoji) is read from its nearest strike and scaled to the wanted size.
class FontFace {
 public:
  // Null when the file is missing or not a font.
  static std::unique_ptr<FontFace> open(FT_LibraryRec_* library, const std::filesystem::path& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // 0 when the face has no glyph for the code point.
  uint32_t glyph_index(char32_t cp) const;
  bool is_color_bitmap() const { return _strike_ppem > 0.0f; }
  FaceMetrics metrics(int pixel_size);
  // The pen adjustment between two glyphs of this face, in pixels.
  float kerning(uint32_t left, uint32_t right, int pixel_size);
  GlyphBitmap render(uint32_t glyph, int pixel_size);

 private:
  explicit FontFace(FT_FaceRec_* face);
  bool set_size(int pixel_size);
  GlyphBitmap render_color(uint32_t glyph, int pixel_size);

  FT_FaceRec_* _face;
  float _strike_ppem = 0.0f;
  int _current_size = -1;
};

}  // namespace engine
