/*
 * Turns bone transforms into skinning matrices and blends them on the CPU to find the box around a
 * posed mesh. Joints are matched to vertex weights purely by the order in which they were added.
 */
#include "engine/render/skin.hpp"

#include "engine/core/node3d.hpp"

namespace engine {

void Skin::add_joint(Node3D& bone, const glm::mat4& inverse_bind) {
  _joints.push_back({&bone, inverse_bind});
}

Aabb Skin::posed_bounds(const MeshGeometry& geometry, const glm::mat4& fallback) const {
  const std::vector<SkinWeights>& skin = geometry.skin_weights();
  const std::vector<MeshVertex>& vertices = geometry.vertices();
  if (skin.size() != vertices.size() || vertices.empty())
    return geometry.bounds().transformed(fallback);
  std::vector<glm::mat4> joints;
  joint_matrices(fallback, joints);
  glm::vec3 lo(0.0f), hi(0.0f);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The weighted sum of matrices moves the vertex by the weighted mean: weights 0.75 on a still
    // joint and 0.25 on one shifted 4 metres give a shift of 1.
    glm::mat4 blend(0.0f);
    for (int k = 0; k < 4; ++k) {
      const auto joint = static_cast<size_t>(skin[i].joints[k]);
      if (skin[i].weights[k] > 0.0f && joint < joints.size())
        blend += skin[i].weights[k] * joints[joint];
    }
    const glm::vec3 p(blend * glm::vec4(vertices[i].position, 1.0f));
    // The first vertex seeds both corners; otherwise the world origin would be drawn into the box.
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  return {lo, hi - lo};
}

// Appends to out without clearing it, so indices match the joints only if it arrives empty. A lost
// bone still takes its slot, keeping later indices right.
void Skin::joint_matrices(const glm::mat4& fallback, std::vector<glm::mat4>& out) const {
  for (const Joint& j : _joints) {
    const Node3D* bone = j.bone.get();
    out.push_back(bone ? bone->global_transform() * j.inverse_bind : fallback);
  }
}

}  // namespace engine
