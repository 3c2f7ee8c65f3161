#include "engine/render/skin.hpp"

#include "engine/core/node3d.hpp"

namespace engine {

void Skin::add_joint(Node3D& bone, const glm::mat4& inverse_bind) {
  _joints.push_back({&bone, bone.life(), inverse_bind});
}

void Skin::joint_matrices(const glm::mat4& fallback, std::vector<glm::mat4>& out) const {
  for (const Joint& j : _joints)
    out.push_back(j.life.expired() ? fallback : j.bone->global_transform() * j.inverse_bind);
}

}  // namespace engine
