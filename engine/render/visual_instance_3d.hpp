#pragma once
#include "engine/core/node3d.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Something drawn where its node stands, with bounds of its own.
class VisualInstance3D : public Node3D {
 public:
  using Node3D::Node3D;
  // The bounds in this node's own frame.
  virtual Aabb get_aabb() const = 0;
};

}  // namespace engine
