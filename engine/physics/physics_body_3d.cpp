#include "engine/physics/physics_body_3d.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

std::optional<KinematicCollision3D> PhysicsBody3D::move_and_collide(glm::vec3 motion,
                                                                    bool test_only,
                                                                    bool recovery_as_collision) {
  PhysicsWorld* w = world();
  if (!w) {
    // Outside any world nothing is in the way.
    if (!test_only) {
      set_global_position(global_position() + motion);
      _recovered.clear();
    }
    return std::nullopt;
  }
  glm::vec3 travel(0.0f);
  std::optional<KinematicCollision3D> collision;
  if (w->test_free_motion(*this, motion, travel, collision)) {
    if (!test_only) _recovered.clear();
  } else {
    PhysicsWorld::MotionResult result = w->test_general_motion(*this, motion, recovery_as_collision);
    travel = result.travel;
    collision = result.collision;
    if (!test_only) _recovered = std::move(result.recovered);
  }
  // The motion's test has just brought the body up to date with its node.
  if (!test_only) w->move_object(*this, travel, translate_checked_global(travel));
  return collision;
}

}  // namespace engine
