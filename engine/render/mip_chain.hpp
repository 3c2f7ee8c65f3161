#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The smaller levels of a mipmapped RGBA8 picture, made on the CPU: each level half the
// size of the one before (never under one pixel), down to 1x1. A pixel is the average of
// the two by two pixels it covers (of the pixels there are, at an odd edge); colour in
// sRGB is averaged as light, alpha and linear pictures as they stand.
class MipChain {
 public:
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };

  // The levels below the given picture, largest first; none for a 1x1 or empty picture
  // or for a buffer of the wrong size.
  static std::vector<Level> below(int width, int height, const std::vector<uint8_t>& rgba,
                                  bool srgb);
  static Level half_of(int width, int height, const uint8_t* rgba, bool srgb);
};

}  // namespace engine
