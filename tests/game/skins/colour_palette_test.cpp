#include "game/skins/colour_palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/color.hpp"

namespace {

using game::ColourPalette;
using game::ColourVision;
using Matrix = glm::mat3;

// Machado, Oliveira and Fernandes (2009), severity 1.0, in linear RGB; glm is column-major,
// so each row of the published matrix is written as a column and the product transposed.
Matrix simulation(ColourVision vision) {
  switch (vision) {
    case ColourVision::DEUTERANOPIA:
      return glm::transpose(Matrix(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                   0.047413f, -0.011820f, 0.042940f, 0.968881f));
    case ColourVision::PROTANOPIA:
      return glm::transpose(Matrix(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                   0.099216f, -0.003882f, -0.048116f, 1.051998f));
    case ColourVision::TRITANOPIA:
      return glm::transpose(Matrix(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                   0.147602f, 0.004733f, 0.691367f, 0.303900f));
    case ColourVision::DEFAULT:
      break;
  }
  return Matrix(1.0f);
}

// The colour in linear light as an eye of that vision sees it.
glm::vec3 seen(const engine::Color& c, ColourVision vision) {
  const glm::vec3 linear(engine::srgb_to_linear(c.r), engine::srgb_to_linear(c.g),
                         engine::srgb_to_linear(c.b));
  return glm::clamp(simulation(vision) * linear, 0.0f, 1.0f);
}

float luminance(const glm::vec3& linear) {
  return 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
}

// CIELAB under D65.
glm::vec3 lab(const glm::vec3& linear) {
  const glm::vec3 xyz(0.4124f * linear.r + 0.3576f * linear.g + 0.1805f * linear.b,
                      luminance(linear),
                      0.0193f * linear.r + 0.1192f * linear.g + 0.9505f * linear.b);
  const glm::vec3 n = xyz / glm::vec3(0.95047f, 1.0f, 1.08883f);
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(n.y) - 16.0f, 500.0f * (f(n.x) - f(n.y)), 200.0f * (f(n.y) - f(n.z))};
}

// The CIE76 difference: about 2.3 is the smallest one sees; 30 is two plainly other colours.
float difference(const engine::Color& a, const engine::Color& b, ColourVision vision) {
  return glm::distance(lab(seen(a, vision)), lab(seen(b, vision)));
}

constexpr float MIN_TINT_DIFFERENCE = 30.0f;
constexpr ColourVision DEFICIENCIES[] = {ColourVision::DEUTERANOPIA, ColourVision::PROTANOPIA,
                                         ColourVision::TRITANOPIA};

// Every two tints of a palette stay plainly apart as its eye sees them, and as full colour
// vision does (a player who chose it shares the screen too).
TEST(ColourPalette, EveryTwoTintsStayApartInTheSimulatedView) {
  for (ColourVision vision : DEFICIENCIES) {
    const auto& tints = ColourPalette::of(vision).generation_tints;
    ASSERT_GE(tints.size(), 5u) << ColourPalette::name(vision);
    for (ColourVision eye : {vision, ColourVision::DEFAULT})
      for (size_t a = 0; a < tints.size(); ++a)
        for (size_t b = a + 1; b < tints.size(); ++b)
          EXPECT_GE(difference(tints[a], tints[b], eye), MIN_TINT_DIFFERENCE)
              << ColourPalette::name(vision) << " seen as " << ColourPalette::name(eye)
              << ": tints " << a << " and " << b;
  }
}

// In every palette the ring's three looks differ as its eye sees them, and the warnings are
// bright: brightness tells them as well as hue does.
TEST(ColourPalette, WarningsDifferByBrightnessAsWellAsHue) {
  for (ColourVision vision : {ColourVision::DEFAULT, ColourVision::DEUTERANOPIA,
                              ColourVision::PROTANOPIA, ColourVision::TRITANOPIA}) {
    const ColourPalette& p = ColourPalette::of(vision);
    const char* name = ColourPalette::name(vision);
    EXPECT_GE(difference(p.ring_warning, p.ring_fire, vision), MIN_TINT_DIFFERENCE) << name;
    EXPECT_GE(difference(p.ring_warning, p.ring_dormant, vision), MIN_TINT_DIFFERENCE) << name;
    EXPECT_GE(difference(p.ring_fire, p.ring_dormant, vision), MIN_TINT_DIFFERENCE) << name;
    const float dormant = luminance(seen(p.ring_dormant, vision));
    EXPECT_GE(luminance(seen(p.ring_warning, vision)), 2.5f * dormant) << name;
    EXPECT_GE(luminance(seen(p.ring_fire, vision)), 2.5f * dormant) << name;
    // On the HUD's dark panels.
    EXPECT_GE(luminance(seen(p.countdown, vision)), 0.35f) << name;
    EXPECT_GE(luminance(seen(p.hit_flash, vision)), 0.15f) << name;
  }
}

TEST(ColourPalette, NamesGoRoundAndReadBack) {
  ColourVision v = ColourVision::DEFAULT;
  for (const char* name : {"Deuteranopia", "Protanopia", "Tritanopia", "Default"}) {
    v = ColourPalette::next(v);
    EXPECT_STREQ(ColourPalette::name(v), name);
    EXPECT_EQ(ColourPalette::named(name), v);
  }
  EXPECT_EQ(ColourPalette::named("Sepia"), std::nullopt);
}

}  // namespace
