/*
 * Measures free space twice and puts the Node3D children at the result, as one position in the
 * arm's own space. The first probe runs sideways from the arm's origin, and the second runs along
 * its +z from the point the first one reached, so their order matters. Both share the mask, the
 * shape and the exclusion list.
 */
#include "engine/physics/spring_arm_3d.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_object_3d.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void SpringArm3D::add_excluded_object(const CollisionObject3D& object) {
  // Removing first keeps an object listed once however often it is added, and sweeps out empty
  // references on the way.
  remove_excluded_object(object);
  _excluded.emplace_back(&object);
}

void SpringArm3D::remove_excluded_object(const CollisionObject3D& object) {
  std::erase_if(_excluded, [&](const NodeRef<const CollisionObject3D>& e) {
    return e.refers_to(&object) || !e;
  });
}

void SpringArm3D::_physics_process(double) {
  update();
}

float SpringArm3D::_free_length(const glm::mat4& from, glm::vec3 direction, float length) const {
  if (length <= 0.0f) return 0.0f;
  PhysicsWorld* world = tree_or_null() ? tree().find<PhysicsWorld>() : nullptr;
  if (!world) return length;
  QueryFilter filter;
  filter.mask = collision_mask;
  for (const NodeRef<const CollisionObject3D>& e : _excluded)
    if (const CollisionObject3D* object = e.get()) filter.exclude.push_back(object);
  const glm::vec3 origin(from[3]);
  const glm::vec3 motion = direction * length;
  const std::optional<RayHit> hit = shape ? world->cast_shape(*shape, from, motion, filter)
                                          : world->intersect_ray(origin, origin + motion, filter);
  // With a length of 4, a hit at fraction 0.5 and a margin of 0.01 this gives 1.99. A hit nearer
  // than the margin gives 0, not a step backwards.
  return hit ? std::max(length * hit->fraction - margin, 0.0f) : length;
}

void SpringArm3D::update() {
  glm::mat4 at = global_transform();
  const glm::vec3 side_axis = glm::normalize(glm::vec3(at[0]));
  // The probe takes lengths from 0 up, so the sign of side_offset goes into the direction here and
  // back onto the result below.
  const float side =
      _free_length(at, side_axis * (side_offset < 0.0f ? -1.0f : 1.0f), std::abs(side_offset));
  _hit_side = side_offset < 0.0f ? -side : side;
  at[3] += glm::vec4(side_axis * _hit_side, 0.0f);
  _hit_length = _free_length(at, glm::normalize(glm::vec3(at[2])), std::max(spring_length, 0.0f));
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* n = dynamic_cast<Node3D*>(child(i)))
      n->position = glm::vec3(_hit_side, 0.0f, _hit_length);
}

}  // namespace engine
