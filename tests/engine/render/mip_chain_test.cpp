/*
 * Checks how a picture is reduced to its smaller levels. The full-size picture is not in the
 * result: each level halves both sides, rounding down but not below one pixel, until a single
 * pixel is left. Colour can be averaged as light or as plain numbers, and alpha is averaged
 * plainly either way.
 */
#include "engine/render/mip_chain.hpp"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<uint8_t> pixels(std::initializer_list<std::array<uint8_t, 4>> list) {
  std::vector<uint8_t> out;
  for (const auto& p : list) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(MipChainTest, LevelsHalveDownToOnePixel) {
  // 5x3 gives 2x1, as 5/2 and 3/2 round down, and then 1x1. A picture that is already one pixel,
  // or has none, gives nothing.
  const struct {
    int width, height;
    std::vector<std::pair<int, int>> levels;
  } cases[] = {
      {1, 1, {}},
      {2, 2, {{1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {1, 4, {{1, 2}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4, 100);
    const auto levels = MipChain::below(c.width, c.height, rgba, true);
    ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.levels[i].first) << c.width << "x" << c.height << " level " << i;
      EXPECT_EQ(levels[i].height, c.levels[i].second);
      EXPECT_EQ(levels[i].rgba.size(), static_cast<size_t>(levels[i].width) * levels[i].height * 4);
      // An even picture stays even.
      EXPECT_EQ(levels[i].rgba[0], 100);
    }
  }
}

TEST(MipChainTest, ABufferOfTheWrongSizeGivesNoLevels) {
  // 4x4 pixels need 64 bytes, so 10 can't be read as that picture.
  EXPECT_TRUE(MipChain::below(4, 4, std::vector<uint8_t>(10, 0), true).empty());
}

TEST(MipChainTest, SrgbColourIsAveragedAsLightAndAlphaAsItStands) {
  // Black and white, half transparent and opaque: half the light is 188 in sRGB, not 128.
  const auto rgba = pixels({{0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}});
  const auto srgb = MipChain::below(2, 2, rgba, true);
  ASSERT_EQ(srgb.size(), 1u);
  // Alpha is (0 + 255 + 0 + 255) / 4 = 127.5, rounded up to 128. It doesn't weight the colour: if
  // it did, the fully transparent black pixels would drop out and leave white.
  EXPECT_EQ(srgb[0].rgba, pixels({{188, 188, 188, 128}}));
  const auto linear = MipChain::below(2, 2, rgba, false);
  EXPECT_EQ(linear[0].rgba, pixels({{128, 128, 128, 128}}));
}

TEST(MipChainTest, EachPixelIsTheAverageOfThePixelsItCovers) {
  // 4x2 in rows: the left pair of columns red, the right pair blue; then 3x1 whose odd
  // last column is left out of the single pixel.
  const auto wide = pixels({{200, 0, 0, 255}, {200, 0, 0, 255}, {0, 0, 40, 255}, {0, 0, 80, 255},
                            {200, 0, 0, 255}, {200, 0, 0, 255}, {0, 0, 40, 255}, {0, 0, 80, 255}});
  const auto levels = MipChain::below(4, 2, wide, false);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].rgba, pixels({{200, 0, 0, 255}, {0, 0, 60, 255}}));
  EXPECT_EQ(levels[1].rgba, pixels({{100, 0, 30, 255}}));
  const auto odd = MipChain::below(3, 1, pixels({{10, 10, 10, 10}, {30, 30, 30, 30}, {250, 250, 250, 250}}), false);
  ASSERT_EQ(odd.size(), 1u);
  // (10 + 30) / 2 = 20; counting the 250 as well would give about 97.
  EXPECT_EQ(odd[0].rgba, pixels({{20, 20, 20, 20}}));
}

}  // namespace
}  // namespace engine
