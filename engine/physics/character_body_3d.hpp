#pragma once
#include <vector>

#include "engine/physics/physics_body_3d.hpp"

namespace engine {

// A body moved by code: move_and_collide, or move_and_slide with its velocity.
class CharacterBody3D : public PhysicsBody3D {
 public:
  explicit CharacterBody3D(std::string name = "CharacterBody3D") : PhysicsBody3D(std::move(name)) {}

  glm::vec3 velocity{0.0f};
  glm::vec3 up_direction{0.0f, 1.0f, 0.0f};
  // Surfaces at most this steep (radians) count as floor.
  float floor_max_angle = 0.785398f;
  // A body that was on the floor and is not moving up is pulled down onto a floor this close.
  float floor_snap_length = 0.1f;
  int max_slides = 4;

  // Moves by velocity over one physics step (1 / ticks per second of the tree), sliding
  // along what it touches; the velocity loses its components into the touched surfaces.
  // Returns whether it touched anything.
  bool move_and_slide();
  bool move_and_slide(double delta);

  bool is_on_floor() const { return _on_floor; }
  bool is_on_wall() const { return _on_wall; }
  bool is_on_ceiling() const { return _on_ceiling; }
  glm::vec3 get_floor_normal() const { return _floor_normal; }
  int get_slide_collision_count() const { return int(_slide_collisions.size()); }
  const KinematicCollision3D& get_slide_collision(int index) const {
    return _slide_collisions[index];
  }
  const std::vector<KinematicCollision3D>& slide_collisions() const { return _slide_collisions; }

 private:
  enum class Surface { FLOOR, WALL, CEILING };
  Surface classify(const glm::vec3& normal) const;
  void snap_to_floor(bool was_on_floor);

  bool _on_floor = false, _on_wall = false, _on_ceiling = false;
  glm::vec3 _floor_normal{0.0f};
  std::vector<KinematicCollision3D> _slide_collisions;
};

}  // namespace engine
