/*
 * Checks the conversion from hue, saturation and value to RGB against known colours, and the sRGB
 * curve in both directions. Hues count in whole turns, so values outside 0 to 1 wrap around.
 */
#include "engine/render/color.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct HsvCase {
  float h, s, v;
  Color rgb;
};

TEST(ColorTest, HsvToRgbAtKnownPoints) {
  // Hue 0.25 is 1.5 sixths of a turn, halfway from yellow to green, hence red 0.5 and green 1. In
  // the last row the smallest channel is value times (1 - saturation): 0.95 x 0.15 = 0.1425.
  const HsvCase cases[] = {
      {0.0f, 1.0f, 1.0f, {1, 0, 0, 1}},       {1.0f / 3, 1.0f, 1.0f, {0, 1, 0, 1}},
      {2.0f / 3, 1.0f, 1.0f, {0, 0, 1, 1}},   {1.0f / 6, 1.0f, 1.0f, {1, 1, 0, 1}},
      {0.5f, 1.0f, 0.5f, {0, 0.5f, 0.5f, 1}}, {5.0f / 6, 1.0f, 1.0f, {1, 0, 1, 1}},
      {0.3f, 0.0f, 0.7f, {0.7f, 0.7f, 0.7f, 1}},
      {1.25f, 1.0f, 1.0f, {0.5f, 1, 0, 1}},  // wraps to 0.25
      {-0.75f, 1.0f, 1.0f, {0.5f, 1, 0, 1}},
      // a wave tint: hue 0.618, saturation 0.85, value 0.95 is blue
      {0.618034f, 0.85f, 0.95f, {0.1425f, 0.3781f, 0.95f, 1}},
  };
  for (const HsvCase& c : cases) {
    const Color got = color_from_hsv(c.h, c.s, c.v);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.rgb[i], 2e-3f) << "hue " << c.h << " ch " << i;
  }
  // Alpha is passed through untouched by the conversion.
  EXPECT_FLOAT_EQ(color_from_hsv(0.2f, 0.5f, 0.5f, 0.25f).a, 0.25f);
}

TEST(ColorTest, SrgbCurveRoundTrips) {
  EXPECT_NEAR(srgb_to_linear(0.5f), 0.2140f, 1e-4f);
  EXPECT_FLOAT_EQ(srgb_to_linear(0.0f), 0.0f);
  EXPECT_NEAR(srgb_to_linear(1.0f), 1.0f, 1e-6f);
  // 0.01 lies on the straight piece near black and the others on the power curve, so both branches
  // are run through.
  for (float c : {0.01f, 0.2f, 0.5f, 0.9f}) EXPECT_NEAR(linear_to_srgb(srgb_to_linear(c)), c, 1e-5f);
}

}  // namespace
}  // namespace engine
