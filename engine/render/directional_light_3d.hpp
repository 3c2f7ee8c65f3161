#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.hpp"
#include "engine/render/color.hpp"

namespace engine {

// Sunlight: parallel rays along the node's -z axis. The first visible one in the tree lights
// the scene, with soft shadows when shadow_enabled is set.
class DirectionalLight3D : public Node3D {
 public:
  explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Node3D(std::move(name)) {}

  Color color{1.0f};
  float energy = 1.0f;
  bool shadow_enabled = true;
  // Shadows are cast within this distance of the camera.
  float shadow_max_distance = 40.0f;
  // How far, in metres, a surface may stand in front of its own shadow.
  float shadow_bias = 0.03f;
  // The radius of the shadow's penumbra, in shadow-map texels.
  float shadow_blur = 1.5f;

  glm::vec3 direction() const { return forward(); }
};

}  // namespace engine
