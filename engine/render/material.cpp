/*
 * Works out a material's glow: sRGB emission is decoded per channel, then scaled linearly by
 * emission_energy.
 */
#include "engine/render/material.hpp"

namespace engine {

glm::vec3 StandardMaterial::emitted_linear() const {
  if (!emission_enabled) return glm::vec3(0.0f);
  return glm::vec3(srgb_to_linear(emission.r), srgb_to_linear(emission.g),
                   srgb_to_linear(emission.b)) *
         emission_energy;
}

}  // namespace engine
