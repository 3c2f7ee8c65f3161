#include "engine/render/skin.hpp"

#include "engine/core/node3d.hpp"

namespace engine {

void Skin::add_joint(Node3D& bone, const glm::mat4& inverse_bind) {
  _joints.push_back({&bone, inverse_bind});
}

void Skin::joint_matrices(const glm::mat4& fallback, std::vector<glm::mat4>& out) const {
  for (const Joint& j : _joints) {
    const Node3D* bone = j.bone.get();
    out.push_back(bone ? bone->global_transform() * j.inverse_bind : fallback);
  }
}

}  // namespace engine
