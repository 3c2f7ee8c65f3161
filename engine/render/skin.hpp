#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Node3D;

// How a skinned mesh follows its bones: for each joint the bone node and the matrix that
// takes the mesh's bind pose into that bone's frame. The vertex stage blends up to four
// joints per vertex.
class Skin {
 public:
  // As many as the shaders' u_joints array holds.
  static constexpr size_t MAX_JOINTS = 64;

  struct Joint {
    NodeRef<Node3D> bone;
    glm::mat4 inverse_bind{1.0f};
  };

  void add_joint(Node3D& bone, const glm::mat4& inverse_bind);
  size_t joint_count() const { return _joints.size(); }
  const Joint& joint(size_t i) const { return _joints[i]; }

  // Each joint's bone (world) times its inverse bind: where bind-pose vertices go now.
  // A bone that is gone counts as standing still at its bind pose under `fallback`.
  void joint_matrices(const glm::mat4& fallback, std::vector<glm::mat4>& out) const;
  // The box around the geometry's vertices where the bones put them now (world space): what
  // is drawn, whatever the transform of the mesh's own node. Without skin weights, the
  // geometry's box under `fallback`.
  Aabb posed_bounds(const MeshGeometry& geometry, const glm::mat4& fallback) const;

 private:
  std::vector<Joint> _joints;
};

}  // namespace engine
