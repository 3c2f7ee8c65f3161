#pragma once
#include "engine/core/node.hpp"
#include "engine/render/color.hpp"

namespace engine {

// The world around the scene: what shows where nothing is drawn, and the light that comes
// from all around.
struct Environment {
  // A vertical gradient: sky_top overhead, sky_horizon at eye level, ground below.
  Color sky_top{0.32f, 0.48f, 0.72f, 1.0f};
  Color sky_horizon{0.72f, 0.80f, 0.88f, 1.0f};
  Color ground{0.30f, 0.29f, 0.28f, 1.0f};
  Color ambient_color{0.60f, 0.65f, 0.75f, 1.0f};
  float ambient_energy = 0.35f;
  // Exposure before the tone curve.
  float exposure = 1.0f;
  // How much of the light above 1.0 (emission) bleeds into a soft glow.
  float glow_strength = 0.6f;
};

// Sets the environment of the tree it is in (the first one found wins).
class WorldEnvironment : public Node {
 public:
  explicit WorldEnvironment(std::string name = "WorldEnvironment") : Node(std::move(name)) {}
  Environment environment;
};

}  // namespace engine
