/*
 * Shrinks a picture step by step: below calls half_of on the picture, then on each result, until
 * both sides are one pixel. Colour bytes go through a lookup table into linear light, are averaged
 * there and are turned back by a search among the midpoints. The tables are built once and then
 * only read.
 */
#include "engine/render/mip_chain.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/render/color.hpp"

namespace engine {
namespace {

struct SrgbTables {
  std::array<float, 256> to_linear{};
  // Where the linear value passes from one byte's light to the next one's.
  std::array<float, 255> between{};
  SrgbTables() {
    for (int i = 0; i < 256; ++i) to_linear[i] = srgb_to_linear(static_cast<float>(i) / 255.0f);
    for (int i = 0; i < 255; ++i) between[i] = 0.5f * (to_linear[i] + to_linear[i + 1]);
  }
  // Counts the midpoints at or below the light value, so 255 midpoints give a byte from 0 to 255
  // with no clamp. Two black and two white pixels average 0.5, near byte 188 rather than 128.
  uint8_t to_srgb(float linear) const {
    return static_cast<uint8_t>(std::upper_bound(between.begin(), between.end(), linear) -
                                between.begin());
  }
};

const SrgbTables& tables() {
  static const SrgbTables t;
  return t;
}

}  // namespace

MipChain::Level MipChain::half_of(int width, int height, const uint8_t* rgba, bool srgb) {
  const SrgbTables& t = tables();
  Level half;
  half.width = std::max(1, width / 2);
  half.height = std::max(1, height / 2);
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  const auto at = [&](int x, int y) {
    return rgba + (static_cast<size_t>(y) * width + x) * 4;
  };
  for (int y = 0; y < half.height; ++y) {
    // The clamp matters when a side is 1: both samples are then the same row, counted twice.
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const uint8_t* corners[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
      uint8_t* out = half.rgba.data() + (static_cast<size_t>(y) * half.width + x) * 4;
      for (int c = 0; c < 4; ++c) {
        if (srgb && c < 3) {
          float sum = 0.0f;
          for (const uint8_t* p : corners) sum += t.to_linear[p[c]];
          out[c] = t.to_srgb(sum * 0.25f);
        } else {
          int sum = 0;
          for (const uint8_t* p : corners) sum += p[c];
          // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
          out[c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
  }
  return half;
}

std::vector<MipChain::Level> MipChain::below(int width, int height,
                                             const std::vector<uint8_t>& rgba, bool srgb) {
  std::vector<Level> levels;
  if (width <= 0 || height <= 0 || (width == 1 && height == 1) || rgba.size() != static_cast<size_t>(width) * height * 4)
    return levels;
  levels.push_back(half_of(width, height, rgba.data(), srgb));
  while (levels.back().width > 1 || levels.back().height > 1) {
    const Level& last = levels.back();
    // Finished before push_back, which may move the levels and leave last dangling.
    Level next = half_of(last.width, last.height, last.rgba.data(), srgb);
    levels.push_back(std::move(next));
  }
  return levels;
}

}  // namespace engine
