/*
 * Packs glyph images into one RGBA picture by shelves: bands stacked from the top, each filled
 * from left to right. allocate() picks or opens a shelf and hands out a place, write() copies the
 * pixels there. Places are not given back, so a shelf only fills up.
 */
#include "engine/ui/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int GUTTER = 1;
}

GlyphAtlas::GlyphAtlas(int width, int height, int max_height)
    : _width(width),
      _height(height),
      _max_height(std::max(max_height, height)),
      _pixels(static_cast<size_t>(width) * height * 4, 0) {}

std::optional<glm::ivec2> GlyphAtlas::allocate(int w, int h) {
  const int gw = w + 2 * GUTTER;
  const int gh = h + 2 * GUTTER;
  if (w <= 0 || h <= 0 || gw > _width) return std::nullopt;
  // The lowest shelf that takes it with little waste, else a new shelf.
  Shelf* best = nullptr;
  for (auto& s : _shelves) {
    // A block of 20 rows, gutter included, accepts shelves from 20 to 32 high (20 + 10 + 2).
    if (s.height >= gh && s.height <= gh + gh / 2 + 2 && s.used_width + gw <= _width &&
        (!best || s.height < best->height))
      best = &s;
  }
  if (!best) {
    // grow() stops at _max_height, so the fit is tested again after it.
    if (_next_shelf_y + gh > _height) grow(_next_shelf_y + gh);
    if (_next_shelf_y + gh > _height) return std::nullopt;
    _shelves.push_back(Shelf{_next_shelf_y, gh, 0});
    _next_shelf_y += gh;
    best = &_shelves.back();
  }
  const glm::ivec2 at(best->used_width + GUTTER, best->y + GUTTER);
  best->used_width += gw;
  return at;
}

void GlyphAtlas::write(glm::ivec2 at, int w, int h, const uint8_t* rgba) {
  for (int row = 0; row < h; ++row) {
    const int y = at.y + row;
    if (y < 0 || y >= _height) continue;
    // Only the part inside the image is copied; the source offset skips the columns cut off at the
    // left.
    const int x0 = std::max(at.x, 0);
    const int x1 = std::min(at.x + w, _width);
    if (x1 <= x0) continue;
    std::memcpy(&_pixels[(static_cast<size_t>(y) * _width + x0) * 4],
                rgba + (static_cast<size_t>(row) * w + (x0 - at.x)) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
  ++_version;
}

void GlyphAtlas::grow(int needed_height) {
  // From 256 with 600 needed, this goes to 512 and then 1024, before the cap.
  int h = _height;
  while (h < needed_height && h < _max_height) h *= 2;
  h = std::min(h, _max_height);
  if (h <= _height) return;
  // The width stays the same, so existing pixels keep their offsets.
  _pixels.resize(static_cast<size_t>(_width) * h * 4, 0);  // rows are appended below
  _height = h;
  ++_version;
}

}  // namespace engine
