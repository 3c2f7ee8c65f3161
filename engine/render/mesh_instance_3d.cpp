#include "engine/render/mesh_instance_3d.hpp"

namespace engine {

StandardMaterial* MeshInstance3D::active_material() const {
  if (material_override) return material_override.get();
  return mesh ? mesh->material.get() : nullptr;
}

Aabb MeshInstance3D::get_aabb() const { return mesh ? mesh->bounds() : Aabb{}; }

}  // namespace engine
