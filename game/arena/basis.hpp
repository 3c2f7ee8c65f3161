#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// The rotation of an orientation basis (columns: local x, y, z in the world). A mirrored
// basis gives its proper twin with z flipped: what it places is symmetric in its local z
// (a ring, a box, a flat picture drawn from both sides), so it looks the same.
inline glm::quat proper_rotation(glm::mat3 basis) {
  if (glm::determinant(basis) < 0.0f) basis[2] = -basis[2];
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace game
