#include "engine/physics/spring_arm_3d.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_object_3d.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void SpringArm3D::add_excluded_object(const CollisionObject3D& object) {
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

void SpringArm3D::update() {
  float length = std::max(spring_length, 0.0f);
  PhysicsWorld* world = tree_or_null() ? tree().find<PhysicsWorld>() : nullptr;
  if (world && length > 0.0f) {
    QueryFilter filter;
    filter.mask = collision_mask;
    for (const NodeRef<const CollisionObject3D>& e : _excluded)
      if (const CollisionObject3D* object = e.get()) filter.exclude.push_back(object);
    const glm::mat4 at = global_transform();
    const glm::vec3 origin(at[3]);
    const glm::vec3 back = glm::normalize(glm::vec3(at[2])) * length;
    const std::optional<RayHit> hit = shape ? world->cast_shape(*shape, at, back, filter)
                                            : world->intersect_ray(origin, origin + back, filter);
    if (hit) length = std::max(length * hit->fraction - margin, 0.0f);
  }
  _hit_length = length;
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* n = dynamic_cast<Node3D*>(child(i))) n->position = glm::vec3(0.0f, 0.0f, length);
}

}  // namespace engine
