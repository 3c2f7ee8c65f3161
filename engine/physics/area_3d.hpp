#pragma once
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/physics/collision_object_3d.hpp"

namespace engine {

class PhysicsBody3D;

// A trigger volume: reports the bodies on its mask's layers that come to overlap it and
// that leave it. Overlaps are brought up to date at the start of every physics step.
// A body removed from the tree leaves silently.
class Area3D : public CollisionObject3D {
 public:
  explicit Area3D(std::string name = "Area3D") : CollisionObject3D(std::move(name)) {}

  bool monitoring = true;
  Signal<PhysicsBody3D*> body_entered;
  Signal<PhysicsBody3D*> body_exited;

  bool is_area() const override { return true; }
  const std::vector<PhysicsBody3D*>& get_overlapping_bodies() const { return _overlapping; }
  bool overlaps_body(const PhysicsBody3D* body) const;

 private:
  friend class PhysicsWorld;
  std::vector<PhysicsBody3D*> _overlapping;
};

}  // namespace engine
