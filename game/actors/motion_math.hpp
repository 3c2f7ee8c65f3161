#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// Moves `from` toward `to` in a straight line by at most `max_step`, never past it.
inline glm::vec3 move_toward(const glm::vec3& from, const glm::vec3& to, float max_step) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= max_step || distance <= 0.0f) return to;
  return from + gap * (max_step / distance);
}

inline float move_toward(float from, float to, float max_step) {
  if (std::abs(to - from) <= max_step) return to;
  return from + (to > from ? max_step : -max_step);
}

// The turn about the vertical axis of an orientation, in radians: 0 looks along -z and a
// positive angle turns toward -x. An orientation looking straight up or down gives 0.
inline float yaw_of(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  return std::atan2(-forward.x, -forward.z);
}

}  // namespace game
