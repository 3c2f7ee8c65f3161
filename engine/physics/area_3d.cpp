/*
 * Looks for a body in the area's overlap list, comparing pointers only.
 */
#include "engine/physics/area_3d.hpp"

#include <algorithm>

namespace engine {

bool Area3D::overlaps_body(const PhysicsBody3D* body) const {
  return std::find(_overlapping.begin(), _overlapping.end(), body) != _overlapping.end();
}

}  // namespace engine
