/*
 * Wraps a FreeType face and converts its glyphs to RGBA bitmaps and its metrics to float pixels.
 * Opening a file settles which of two paths the face takes: a scalable face is resized on demand,
 * while a colour bitmap face stays on one selected strike whose results are scaled. A positive
 * strike size marks the second path. The FreeType face holds one current size and one glyph slot,
 * so measuring and rendering set the size first and copy the pixels out before the next load.
 */
#include "engine/ui/font_face.hpp"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include FT_FREETYPE_H

namespace engine {

std::unique_ptr<FontFace> FontFace::open(FT_LibraryRec_* library,
                                         const std::filesystem::path& path) {
  // The error code overload reports a file system failure as false instead of throwing, so such a
  // path also ends in null.
  std::error_code ec;
  if (!library || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !face) return nullptr;
  // Accepts outlines, or colour bitmaps with at least one fixed size. Other faces are released
  // here because no FontFace owns them yet.
  if (!FT_IS_SCALABLE(face) && !(FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face))) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto out = std::unique_ptr<FontFace>(new FontFace(face));
  if (!FT_IS_SCALABLE(face)) {
    // A colour bitmap face: remember its largest strike, the one scaled from.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
      if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
    FT_Select_Size(face, best);
    // The strike size is in 26.6 fixed point, 64 units to the pixel, so 6976 means 109 pixels. The
    // fallback, height, is already in whole pixels.
    out->_strike_ppem = static_cast<float>(face->available_sizes[best].y_ppem) / 64.0f;
    if (out->_strike_ppem <= 0.0f)
      out->_strike_ppem = static_cast<float>(face->available_sizes[best].height);
  }
  return out;
}

FontFace::FontFace(FT_FaceRec_* face) : _face(face) {}

FontFace::~FontFace() {
  // The face is owned by this object, and the FreeType library must still be alive at this point,
  // since FT_Done_FreeType destroys the faces opened from it.
  FT_Done_Face(_face);
}

uint32_t FontFace::glyph_index(char32_t cp) const {
  return FT_Get_Char_Index(_face, cp);
}

bool FontFace::set_size(int pixel_size) {
  // The strike chosen on opening stays selected; callers on the colour path scale by pixel_size /
  // _strike_ppem instead.
  if (is_color_bitmap()) return true;
  if (pixel_size == _current_size) return true;
  if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
  // Recorded only after FreeType accepted the size, so a failed request is tried again next time.
  // The initial -1 makes the first real request go through.
  _current_size = pixel_size;
  return true;
}

FaceMetrics FontFace::metrics(int pixel_size) {
  FaceMetrics m;
  if (is_color_bitmap()) {
    const float s = pixel_size / _strike_ppem;
    m.ascent = _face->size->metrics.ascender / 64.0f * s;
    // FreeType gives the descender as negative below the baseline; the sign is flipped to give a
    // positive descent.
    m.descent = -_face->size->metrics.descender / 64.0f * s;
    m.line_height = _face->size->metrics.height / 64.0f * s;
    return m;
  }
  if (!set_size(pixel_size)) return m;
  m.ascent = _face->size->metrics.ascender / 64.0f;
  m.descent = -_face->size->metrics.descender / 64.0f;
  m.line_height = _face->size->metrics.height / 64.0f;
  return m;
}

float FontFace::kerning(uint32_t left, uint32_t right, int pixel_size) {
  // The size must be set before asking, as FreeType scales the kerning to the face's current size.
  if (!FT_HAS_KERNING(_face) || is_color_bitmap() || !set_size(pixel_size)) return 0.0f;
  FT_Vector k;
  if (FT_Get_Kerning(_face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
  return k.x / 64.0f;
}

GlyphBitmap FontFace::render(uint32_t glyph, int pixel_size) {
  if (is_color_bitmap()) return render_color(glyph, pixel_size);
  GlyphBitmap out;
  if (!set_size(pixel_size) || FT_Load_Glyph(_face, glyph, FT_LOAD_RENDER) != 0) return out;
  const FT_GlyphSlot slot = _face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  out.advance = slot->advance.x / 64.0f;
  out.left = static_cast<float>(slot->bitmap_left);
  out.top = static_cast<float>(slot->bitmap_top);
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  // Fills everything with white, and the loop writes only the alpha byte, so the glyph's shape
  // lives in alpha and its colour can come from a tint.
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  for (int y = 0; y < out.height; ++y) {
    // Rows are pitch bytes apart, which may differ from the width because of padding.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) {
      uint8_t a;
      // Mono bitmaps hold eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1
      // with mask 0x20.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        a = row[x];
      out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + 3] = a;
    }
  }
  return out;
}

GlyphBitmap FontFace::render_color(uint32_t glyph, int pixel_size) {
  GlyphBitmap out;
  if (FT_Load_Glyph(_face, glyph, FT_LOAD_COLOR) != 0) return out;
  const FT_GlyphSlot slot = _face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return out;
  const float s = pixel_size / _strike_ppem;
  const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
  out.colored = true;
  out.advance = slot->advance.x / 64.0f * s;
  out.left = slot->bitmap_left * s;
  out.top = slot->bitmap_top * s;
  // At least one pixel each way, so a tiny size neither loses the glyph nor divides by zero below.
  out.width = std::max(1, static_cast<int>(std::lround(sw * s)));
  out.height = std::max(1, static_cast<int>(std::lround(sh * s)));
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  // Box filter: each target pixel averages the source pixels it covers (premultiplied),
  // then the colour is divided back out to straight alpha.
  const float fx = static_cast<float>(sw) / out.width, fy = static_cast<float>(sh) / out.height;
  for (int y = 0; y < out.height; ++y) {
    const int y0 = static_cast<int>(y * fy),
              y1 = std::max(y0 + 1, std::min(sh, static_cast<int>((y + 1) * fy)));
    for (int x = 0; x < out.width; ++x) {
      // With 100 source columns and 15 target ones, fx is about 6.67: column 0 averages sources 0
      // to 5 and column 1 takes 6 to 12. When enlarging, the x0 + 1 bound still gives each column
      // one source pixel.
      const int x0 = static_cast<int>(x * fx),
                x1 = std::max(x0 + 1, std::min(sw, static_cast<int>((x + 1) * fx)));
      float b = 0, g = 0, r = 0, a = 0;
      for (int yy = y0; yy < y1 && yy < sh; ++yy) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(yy) * bm.pitch;
        for (int xx = x0; xx < x1 && xx < sw; ++xx) {
          b += row[xx * 4 + 0];
          g += row[xx * 4 + 1];
          r += row[xx * 4 + 2];
          a += row[xx * 4 + 3];
        }
      }
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      // Fully transparent pixels keep the zeros from assign, which also avoids dividing by a zero
      // alpha.
      if (a <= 0.0f) continue;
      const float n = static_cast<float>((y1 - y0) * (x1 - x0));
      // Source bytes are BGRA and the output RGBA. Four pixels summing to r = 200 and a = 400 give
      // red 200 * 255 / 400 = 127 and alpha 400 / 4 = 100.
      px[0] = static_cast<uint8_t>(std::min(255.0f, r * 255.0f / a));
      px[1] = static_cast<uint8_t>(std::min(255.0f, g * 255.0f / a));
      px[2] = static_cast<uint8_t>(std::min(255.0f, b * 255.0f / a));
      px[3] = static_cast<uint8_t>(std::min(255.0f, a / n));
    }
  }
  return out;
}

}  // namespace engine
