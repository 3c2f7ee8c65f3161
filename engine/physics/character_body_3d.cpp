/*
 * Moves a body by its velocity and works out what it stands on or touches. Each pass of
 * move_and_slide moves until a contact, classifies the surface by its normal and continues with
 * the remaining motion along it. snap_to_floor runs last, and only matters when no pass met a
 * floor.
 */
#include "engine/physics/character_body_3d.hpp"

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
constexpr float MIN_SLIDE = 1e-5f;
// A body this close above a floor stands on it even if it was airborne before.
constexpr float RESTING_DISTANCE = 0.01f;

// Needs a unit normal: (1, -1, 0) against (0, 1, 0) leaves (1, 0, 0).
glm::vec3 without_component(const glm::vec3& v, const glm::vec3& n) {
  return v - n * glm::dot(v, n);
}
}  // namespace

bool CharacterBody3D::move_and_slide() {
  return move_and_slide(tree_or_null() ? tree().physics_step() : 1.0 / 60.0);
}

CharacterBody3D::Surface CharacterBody3D::classify(const glm::vec3& normal) const {
  const float up_dot = glm::dot(normal, glm::normalize(up_direction));
  // The small margin lets a slope exactly at the maximum angle count as floor despite rounding.
  const float limit = std::cos(floor_max_angle) - 1e-4f;
  if (up_dot >= limit) return Surface::FLOOR;
  if (up_dot <= -limit) return Surface::CEILING;
  return Surface::WALL;
}

bool CharacterBody3D::move_and_slide(double delta) {
  // Saved before the reset, because snapping depends on the previous state.
  const bool was_on_floor = _on_floor;
  _on_floor = _on_wall = _on_ceiling = false;
  _floor_normal = glm::vec3(0.0f);
  _slide_collisions.clear();

  glm::vec3 motion = velocity * float(delta);
  for (int i = 0; i < max_slides && glm::length(motion) > MIN_SLIDE; ++i) {
    std::optional<KinematicCollision3D> c = move_and_collide(motion);
    if (!c) break;
    _slide_collisions.push_back(*c);
    switch (classify(c->normal)) {
      case Surface::FLOOR:
        _on_floor = true;
        _floor_normal = c->normal;
        break;
      case Surface::WALL:
        _on_wall = true;
        break;
      case Surface::CEILING:
        _on_ceiling = true;
        break;
    }
    motion = without_component(c->remainder, c->normal);
    // Only a velocity leading into the surface is cut; one already leading away is kept.
    if (glm::dot(velocity, c->normal) < 0.0f) velocity = without_component(velocity, c->normal);
  }
  snap_to_floor(was_on_floor);
  return !_slide_collisions.empty();
}

void CharacterBody3D::snap_to_floor(bool was_on_floor) {
  if (_on_floor) return;
  const glm::vec3 up = glm::normalize(up_direction);
  if (glm::dot(velocity, up) > 1e-4f) return;  // leaving the floor on purpose
  const float reach = std::max(floor_snap_length, RESTING_DISTANCE);
  std::optional<KinematicCollision3D> c = move_and_collide(-up * reach, true, true);
  if (!c || classify(c->normal) != Surface::FLOOR) return;
  // How far down the floor is: a travel of (0, -0.05, 0) gives 0.05.
  const float gap = glm::dot(c->travel, -up);
  // An airborne body must be within RESTING_DISTANCE to count as standing, while one that was on
  // the floor may use the whole reach.
  if (!was_on_floor && gap > RESTING_DISTANCE) return;
  _on_floor = true;
  _floor_normal = c->normal;
  // Applies only the part of the travel along up, so snapping does not shift the body sideways.
  if (was_on_floor) set_global_position(global_position() + up * glm::dot(c->travel, up));
  if (PhysicsWorld* w = world()) w->sync_object(*this);
}

}  // namespace engine
