#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

// The CPU image that holds every rasterised glyph: RGBA8, straight (not premultiplied)
// alpha, rows top to bottom. Plain glyphs are stored white with their coverage in alpha,
// so a tint colours them; colour glyphs (emoji) keep their own colours.
// The image only grows (its height doubles when a shelf does not fit), and places already
// handed out never move, so glyph coordinates in pixels stay valid across growth. Every
// change bumps version(); a GPU copy re-uploads when its version is behind.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 256, int max_height = 8192);

  int width() const { return _width; }
  int height() const { return _height; }
  const std::vector<uint8_t>& pixels() const { return _pixels; }
  uint64_t version() const { return _version; }

  // Reserves a w x h place (with a one-pixel gutter around it); null when the atlas is full.
  std::optional<glm::ivec2> allocate(int w, int h);
  // Copies a w x h RGBA8 block to a place returned by allocate.
  void write(glm::ivec2 at, int w, int h, const uint8_t* rgba);

 private:
  struct Shelf {
    int y;
    int height;
    int used_width;
  };
  void grow(int needed_height);

  int _width;
  int _height;
  int _max_height;
  std::vector<uint8_t> _pixels;
  std::vector<Shelf> _shelves;
  int _next_shelf_y = 0;
  uint64_t _version = 1;
};

}  // namespace engine
