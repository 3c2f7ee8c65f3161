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

// The shortest distance between the segments p1-q1 and p2-q2 (either may be a point).
inline float segment_distance(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  constexpr float EPS = 1e-9f;
  float s = 0.0f;
  float t = 0.0f;
  if (a <= EPS && e <= EPS) return glm::length(r);
  if (a <= EPS) {
    t = glm::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= EPS) {
      s = glm::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > EPS ? glm::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = glm::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = glm::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

}  // namespace game
