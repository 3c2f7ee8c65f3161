#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/node3d.hpp"

namespace engine {

class CollisionObject3D;
class Shape3D;

// Holds its Node3D children (a camera) spring_length behind itself along its own +z and
// pulls them in to the first obstacle, stopping margin short of it. With a side_offset the
// arm starts that far along its own +x (over a shoulder), pulled in the same way, so the
// view keeps its direction and never starts inside a wall. Updated every physics step;
// update() does it at once.
class SpringArm3D : public Node3D {
 public:
  explicit SpringArm3D(std::string name = "SpringArm3D") : Node3D(std::move(name)) {}

  float spring_length = 1.0f;
  float side_offset = 0.0f;
  float margin = 0.01f;
  uint32_t collision_mask = 1;
  // Swept instead of a ray when set (a small sphere keeps the camera's near plane clear).
  std::shared_ptr<Shape3D> shape;

  void add_excluded_object(const CollisionObject3D& object);
  void remove_excluded_object(const CollisionObject3D& object);
  void clear_excluded_objects() { _excluded.clear(); }

  // The length the children are held at since the last update.
  float get_hit_length() const { return _hit_length; }
  // The sideways start of the arm since the last update.
  float get_hit_side() const { return _hit_side; }
  void update();

 protected:
  void _physics_process(double delta) override;

 private:
  std::vector<NodeRef<const CollisionObject3D>> _excluded;
  // How far from the origin of `from` along `direction` is free of obstacles, up to
  // `length` and stopping margin short; all of it without a world.
  float _free_length(const glm::mat4& from, glm::vec3 direction, float length) const;

  float _hit_length = 0.0f;
  float _hit_side = 0.0f;
};

}  // namespace engine
