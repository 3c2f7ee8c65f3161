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
  PhysicsWorld::MotionResult result = w->test_motion(*this, motion, recovery_as_collision);
  if (!test_only) {
    // The motion's test has just brought the body up to date with its node.
    w->move_object(*this, result.travel, translate_checked_global(result.travel));
    _recovered = std::move(result.recovered);
  }
  return result.collision;
}

}  // namespace engine
