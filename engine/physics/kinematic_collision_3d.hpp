#pragma once
#include <glm/glm.hpp>

namespace engine {

class CollisionObject3D;

// The first contact of a body's move.
struct KinematicCollision3D {
  glm::vec3 position{0.0f};  // contact point, world space
  glm::vec3 normal{0.0f};    // unit, pointing from the other object toward the mover
  CollisionObject3D* collider = nullptr;
  glm::vec3 travel{0.0f};     // how far the body actually moved
  glm::vec3 remainder{0.0f};  // the part of the asked motion that was not made
};

}  // namespace engine
