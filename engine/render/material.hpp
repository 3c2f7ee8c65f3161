#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/color.hpp"
#include "engine/resources/texture.hpp"

namespace engine {

enum class CullMode { BACK, FRONT, DISABLED };
enum class Transparency { DISABLED, ALPHA };

// How a surface looks. Shared by pointer between the meshes that use it; whoever wants
// to change it for one object alone takes duplicate() first and changes the copy.
class StandardMaterial {
 public:
  Color albedo_color{1.0f};
  // Multiplied by albedo_color; null for a plain colour.
  std::shared_ptr<Texture> albedo_texture;
  // Multiplies the mesh's texture coordinates. A box face repeats along its two own axes,
  // so (W, 1, D) on a floor box gives one repeat per metre; other meshes use x and y.
  glm::vec3 uv_scale{1.0f};
  glm::vec2 uv_offset{0.0f};

  float metallic = 0.0f;
  float roughness = 1.0f;

  bool emission_enabled = false;
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  float emission_energy = 1.0f;

  // Albedo (and emission) as they are, without light or shadow.
  bool unshaded = false;
  Transparency transparency = Transparency::DISABLED;
  CullMode cull_mode = CullMode::BACK;

  std::shared_ptr<StandardMaterial> duplicate() const {
    return std::make_shared<StandardMaterial>(*this);
  }
  bool is_transparent() const { return transparency != Transparency::DISABLED; }
  // The light the surface gives off, in linear RGB.
  glm::vec3 emitted_linear() const;
};

}  // namespace engine
