/*
 * Converts HSV colours to RGB and single channels between sRGB and linear light.
 */
#include "engine/render/color.hpp"

#include <cmath>

namespace engine {

Color color_from_hsv(float hue, float saturation, float value, float alpha) {
  // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75.
  float h = hue - std::floor(hue);
  h *= 6.0f;
  // Rounding can turn a tiny negative hue into exactly 1, so h reaches 6; the remainder brings it
  // back to sector 0.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1.0f - saturation);
  const float q = value * (1.0f - saturation * f);
  const float t = value * (1.0f - saturation * (1.0f - f));
  switch (sector) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
  }
}

float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
