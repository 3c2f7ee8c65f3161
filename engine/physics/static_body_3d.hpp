#pragma once
#include "engine/physics/physics_body_3d.hpp"

namespace engine {

// An immovable solid (walls, floor, door).
class StaticBody3D : public PhysicsBody3D {
 public:
  explicit StaticBody3D(std::string name = "StaticBody3D") : PhysicsBody3D(std::move(name)) {}
};

}  // namespace engine
