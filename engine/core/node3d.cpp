/*
 * Works out where a node stands in the world from its own fields and its 3D ancestors, and turns
 * world-space moves and aims back into local fields. The global matrix is kept with a stamp and a
 * copy of the fields it came from. Nothing is announced when a field is written: the next query
 * compares, rebuilds if needed and takes a new stamp, by which children notice the change.
 */
#include "engine/core/node3d.hpp"

#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

glm::mat4 Node3D::transform() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

uint64_t Node3D::next_stamp() {
  // Each thread takes its stamps from a block of its own: no two are ever the same, and
  // handing one out needs no lock.
  constexpr uint64_t BLOCK = 1 << 20;
  static std::atomic<uint64_t> blocks{0};
  thread_local uint64_t last = 0, end = 0;
  if (last == end) {
    // The first block gives stamps 1 to 1048576 and the next starts at 1048577; 0 is not handed
    // out, as it marks a transform never made.
    last = blocks.fetch_add(BLOCK);
    end = last + BLOCK;
  }
  return ++last;
}

const Node3D::Global& Node3D::validated() const {
  const Node3D* p = parent_3d();
  return validated_under(p, p ? p->validated().stamp : 0);
}

const Node3D::Global& Node3D::remade_under(const Node3D* p, uint64_t parent_stamp) const {
  Global& g = _global;
  // Reads the parent's stored matrix as it stands, so the parent must have been checked first.
  g.global = p ? p->_global.global * transform() : transform();
  g.position = position;
  g.rotation = rotation;
  g.scale = scale;
  g.parent = p;
  g.parent_turns = p && glm::mat3(p->_global.global) != glm::mat3(1.0f);
  g.parent_stamp = parent_stamp;
  g.stamp = next_stamp();
  return g;
}

uint64_t Node3D::translate_global(const glm::vec3& offset) {
  validated();
  return translate_checked_global(offset);
}

uint64_t Node3D::translate_checked_global(const glm::vec3& offset) {
  Global& g = _global;
  // A world offset has to be undone by the parent's turn and scale: under a parent scaled by 2,
  // (4, 0, 0) becomes (2, 0, 0) here.
  position += g.parent_turns ? glm::inverse(glm::mat3(g.parent->_global.global)) * offset : offset;
  // The transform follows at once: a move changes its translation alone.
  g.global[3] += glm::vec4(offset, 0.0f);
  // Keeps the copy equal to the field, or the next check would rebuild the matrix.
  g.position = position;
  g.stamp = next_stamp();
  return g.stamp;
}

void Node3D::set_global_position(const glm::vec3& p) {
  if (const Node3D* parent = parent_3d()) {
    position = glm::vec3(glm::inverse(parent->global_transform()) * glm::vec4(p, 1.0f));
  } else {
    position = p;
  }
}

glm::quat Node3D::global_rotation() const {
  if (const Node3D* p = parent_3d()) return p->global_rotation() * rotation;
  return rotation;
}

void Node3D::look_at(const glm::vec3& target, const glm::vec3& up_hint) {
  const glm::vec3 from = global_position();
  glm::vec3 dir = target - from;
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up_axis = up_hint;
  // Looking straight down with the default hint gives a dot product of -1, which leaves no
  // sideways direction, so z serves as up.
  if (std::abs(glm::dot(dir, glm::normalize(up_axis))) > 0.999f) up_axis = {0.0f, 0.0f, 1.0f};
  const glm::quat world = glm::quatLookAt(dir, up_axis);
  const glm::quat parent_world = parent_3d() ? parent_3d()->global_rotation() : glm::quat(1, 0, 0, 0);
  rotation = glm::inverse(parent_world) * world;
}

void Node3D::set_rotation_euler(const glm::vec3& e) {
  rotation = glm::quat_cast(glm::eulerAngleYXZ(e.y, e.x, e.z));
}

glm::vec3 Node3D::rotation_euler() const {
  float y = 0, x = 0, z = 0;
  // Pitch comes back within a quarter turn either way, so angles set beyond that return as another
  // triple for the same rotation.
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
  return {x, y, z};
}

glm::vec3 Node3D::forward() const { return glm::normalize(global_rotation() * glm::vec3(0, 0, -1)); }
glm::vec3 Node3D::right() const { return glm::normalize(global_rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Node3D::up() const { return glm::normalize(global_rotation() * glm::vec3(0, 1, 0)); }

bool Node3D::is_visible_in_tree() const {
  for (const Node3D* n = this; n; n = n->parent_3d())
    if (!n->visible) return false;
  return true;
}

}  // namespace engine
