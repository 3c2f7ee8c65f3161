#pragma once
#include <glm/glm.hpp>

namespace engine {

// Colours are RGBA reals in 0..1, in sRGB as an artist picks them.
using Color = glm::vec4;

// The usual HSV to RGB conversion; the hue wraps around (1.25 is 0.25).
Color color_from_hsv(float hue, float saturation, float value, float alpha = 1.0f);

// One channel between the sRGB curve and linear light, as the shaders use them.
float srgb_to_linear(float c);
float linear_to_srgb(float c);

}  // namespace engine
