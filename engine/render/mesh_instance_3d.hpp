#pragma once
#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/skin.hpp"
#include "engine/render/visual_instance_3d.hpp"

namespace engine {

// A mesh drawn where this node stands. Nodes that show the same geometry with the same
// texture and drawing modes are drawn together in one instanced call. With a skin (and a
// geometry that has skin weights) the bones place the vertices instead of this node.
class MeshInstance3D : public VisualInstance3D {
 public:
  explicit MeshInstance3D(std::string name = "MeshInstance3D", std::shared_ptr<Mesh> mesh = nullptr)
      : VisualInstance3D(std::move(name)), mesh(std::move(mesh)) {}

  std::shared_ptr<Mesh> mesh;
  // Used instead of the mesh's own material when set.
  std::shared_ptr<StandardMaterial> material_override;
  bool cast_shadow = true;
  std::shared_ptr<Skin> skin;

  bool is_skinned() const;

  // The override, else the mesh's material; null when neither (drawn in a plain default).
  StandardMaterial* active_material() const;
  // The mesh's bounds in this node's own frame; empty without a mesh.
  Aabb get_aabb() const override;
};

}  // namespace engine
