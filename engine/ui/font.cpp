/*
 * Turns text into positioned glyph quads, widths and wrapped lines. Layout is the common path: it
 * decodes code points, resolves each to a face and glyph, fetches the cached bitmap record and
 * moves a pen along the baseline. Measuring runs that same path without collecting quads, so
 * measured and shaped widths agree, and wrapping decides its breaks by measuring. Resolved code
 * points, glyphs and metrics are cached on first use, which is why even measuring can rasterise
 * glyphs and write to the atlas.
 */
#include "engine/ui/font.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/utf8.hpp"

namespace engine {

namespace {

int pixel_size(float size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

// Code points that take no room: joiners and variation selectors.
bool is_invisible(char32_t cp) {
  return cp == 0x200D || cp == 0x200C || cp == 0x200B || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         cp == '\n' || cp == '\r';
}

}  // namespace

Font::Font(GlyphAtlas& atlas, std::vector<FontFace*> faces)
    : _atlas(atlas), _faces(std::move(faces)) {
  // Null faces must go before any lookup: resolve, glyph and metrics dereference entries
  // unchecked, and cached face indices refer to the list as it stands after this.
  std::erase(_faces, nullptr);
}

FaceMetrics Font::metrics(float size) {
  if (_faces.empty()) return {};
  const int px = pixel_size(size);
  auto it = _metrics.find(px);
  if (it == _metrics.end()) it = _metrics.emplace(px, _faces.front()->metrics(px)).first;
  return it->second;
}

Font::Resolved Font::resolve(char32_t cp) {
  auto it = _resolved.find(cp);
  if (it != _resolved.end()) return it->second;
  // Faces are tried in order, so an earlier one wins. If none has the code point, glyph 0 of the
  // main face stays as the answer and is cached too.
  Resolved r{0, 0};
  for (size_t i = 0; i < _faces.size(); ++i) {
    if (uint32_t g = _faces[i]->glyph_index(cp)) {
      r = Resolved{static_cast<int>(i), g};
      break;
    }
  }
  _resolved.emplace(cp, r);
  return r;
}

const Font::Cached& Font::glyph(const Resolved& r, int px) {
  // Packs face, pixel size and glyph index into separate bit ranges: face 1, size 16, glyph 5
  // becomes 1<<56 | 16<<32 | 5. The same glyph at another size is therefore another entry.
  const uint64_t key =
      (static_cast<uint64_t>(r.face) << 56) | (static_cast<uint64_t>(px) << 32) | r.glyph;
  auto it = _glyphs.find(key);
  if (it != _glyphs.end()) return it->second;
  Cached c;
  GlyphBitmap bm = _faces[r.face]->render(r.glyph, px);
  c.advance = bm.advance;
  // A glyph without pixels, such as a space, stays undrawn but keeps its advance, so the pen still
  // moves past it.
  if (bm.width > 0 && bm.height > 0) {
    if (auto at = _atlas.allocate(bm.width, bm.height)) {
      _atlas.write(*at, bm.width, bm.height, bm.rgba.data());
      // The y axis points down here with the baseline at 0, so the distance up to the bitmap's top
      // edge is negated.
      c.quad.rect =
          Rect2(bm.left, -bm.top, static_cast<float>(bm.width), static_cast<float>(bm.height));
      c.quad.uv = Rect2(glm::vec2(*at), glm::vec2(bm.width, bm.height));
      c.quad.colored = bm.colored;
      c.drawn = true;
    }
  }
  return _glyphs.emplace(key, c).first->second;
}

float Font::layout(std::string_view text, float size, GlyphRun* run) {
  if (_faces.empty()) return 0.0f;
  const int px = pixel_size(size);
  // Rasterised at whole pixel sizes; a fractional size scales the result.
  const float s = size / px;
  float pen = 0.0f;
  Resolved prev{-1, 0};
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = utf8_next(text, i);
    if (is_invisible(cp)) continue;
    const Resolved r = resolve(cp);
    // Glyph indices mean something only within their own face, so kerning is skipped where the
    // face changes. The initial face of -1 matches none, which covers the first glyph.
    if (prev.face == r.face) pen += _faces[r.face]->kerning(prev.glyph, r.glyph, px) * s;
    const Cached& g = glyph(r, px);
    if (run && g.drawn) {
      GlyphQuad q = g.quad;
      q.rect = Rect2(glm::vec2(pen, 0.0f) + q.rect.position * s, q.rect.size * s);
      run->quads.push_back(q);
    }
    pen += g.advance * s;
    prev = r;
  }
  return pen;
}

float Font::measure_width(std::string_view text, float size) {
  return layout(text, size, nullptr);
}

glm::vec2 Font::measure(std::string_view text, float size) {
  return {measure_width(text, size), line_height(size)};
}

GlyphRun Font::shape(std::string_view text, float size) {
  GlyphRun run;
  run.atlas = &_atlas;
  run.text = std::string(text);
  run.advance = layout(text, size, &run);
  return run;
}

std::vector<std::string> Font::break_word(std::string_view word, float size, float max_width,
                                          std::string& rest) {
  // Whole lines cut out of an over-long word; the tail that fits goes to `rest`.
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < word.size();) {
    const size_t start = i;
    utf8_next(word, i);
    // The substring from start to i is one whole code point, so a cut never falls inside a UTF-8
    // sequence.
    std::string next = current + std::string(word.substr(start, i - start));
    // A line takes at least one code point even when that alone exceeds max_width; otherwise an
    // empty line would be emitted.
    if (!current.empty() && measure_width(next, size) > max_width) {
      lines.push_back(current);
      current = std::string(word.substr(start, i - start));
    } else {
      current = std::move(next);
    }
  }
  rest = current;
  return lines;
}

std::vector<std::string> Font::wrap(std::string_view text, float size, float max_width) {
  std::vector<std::string> lines;
  size_t para_start = 0;
  while (true) {
    const size_t nl = text.find('\n', para_start);
    const std::string_view para = text.substr(
        para_start, nl == std::string_view::npos ? std::string_view::npos : nl - para_start);
    std::string line;
    bool any_word = false;
    size_t pos = 0;
    while (pos < para.size()) {
      const size_t ws = para.find_first_not_of(' ', pos);
      if (ws == std::string_view::npos) break;
      // For the last word find returns npos, the largest value, so min turns it into the
      // paragraph's end.
      const size_t we = std::min(para.find(' ', ws), para.size());
      const std::string_view word = para.substr(ws, we - ws);
      // Within a line the spaces between words stay as written (a line may space its
      // fields wider); at a break they go.
      const std::string_view gap = para.substr(pos, ws - pos);
      pos = we;
      any_word = true;
      std::string candidate =
          line.empty() ? std::string(word) : line + std::string(gap) + std::string(word);
      if (measure_width(candidate, size) <= max_width) {
        line = std::move(candidate);
        continue;
      }
      // The finished line has to be stored before the code below overwrites it with the new word
      // or with the tail from break_word. Later words may still join that tail.
      if (!line.empty()) lines.push_back(line);
      if (measure_width(word, size) <= max_width) {
        line = std::string(word);
      } else {
        for (auto& piece : break_word(word, size, max_width, line)) lines.push_back(piece);
      }
    }
    // A paragraph without words yields one empty line, so "a\n\nb" wraps to three lines and empty
    // text to one.
    if (!line.empty() || !any_word) lines.push_back(line);
    if (nl == std::string_view::npos) break;
    para_start = nl + 1;
  }
  return lines;
}

}  // namespace engine
