/*
 * Picks a node's material, box and skinning state from the fields it holds at the time of the
 * call.
 */
#include "engine/render/mesh_instance_3d.hpp"

namespace engine {

StandardMaterial* MeshInstance3D::active_material() const {
  if (material_override) return material_override.get();
  return mesh ? mesh->material.get() : nullptr;
}

Aabb MeshInstance3D::get_aabb() const { return mesh ? mesh->bounds() : Aabb{}; }

}  // namespace engine

namespace engine {

// Past MAX_JOINTS the whole mesh counts as unskinned.
bool MeshInstance3D::is_skinned() const {
  return skin && skin->joint_count() > 0 && skin->joint_count() <= Skin::MAX_JOINTS && mesh &&
         !mesh->geometry()->skin_weights().empty();
}

}  // namespace engine
