#pragma once
#include <optional>
#include <vector>

#include "engine/physics/collision_object_3d.hpp"
#include "engine/physics/kinematic_collision_3d.hpp"

namespace engine {

// A solid collision object. Bodies block each other's moves; areas never do.
class PhysicsBody3D : public CollisionObject3D {
 public:
  using CollisionObject3D::CollisionObject3D;

  // Kept between the body and whatever it touches after a move, so that sliding along a
  // surface does not catch on it.
  float safe_margin = 0.001f;

  // Moves by motion (world space) and stops short of the first contact, which it returns.
  // A body that starts inside another is pushed out first; that push alone is reported as
  // a contact only with recovery_as_collision. test_only leaves the body where it was.
  std::optional<KinematicCollision3D> move_and_collide(glm::vec3 motion, bool test_only = false,
                                                       bool recovery_as_collision = false);
  // The objects that the last move (not test-only) had to push this body out of, with the
  // push's normal: things that moved into it since, or that it was put into.
  const std::vector<KinematicCollision3D>& get_recovery_contacts() const { return _recovered; }

 private:
  std::vector<KinematicCollision3D> _recovered;
};

}  // namespace engine
