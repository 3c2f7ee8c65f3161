/*
 * Turns the place of a sound into a level for each ear. Distance, and how far behind the listener
 * it lies, set a level common to both; the sideways part then lowers only the ear turned away.
 */
#include "engine/audio/stereo_placement.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

float StereoPlacement::distance_gain(float distance) {
  if (distance <= REFERENCE_DISTANCE) return 1.0f;
  // At 6 metres this is 2 / (2 + 0.5 * 4) = 0.5.
  const float gain =
      REFERENCE_DISTANCE / (REFERENCE_DISTANCE + ROLLOFF * (distance - REFERENCE_DISTANCE));
  return std::max(gain, MIN_GAIN);
}

StereoGains StereoPlacement::gains(const glm::mat4& listener, const glm::vec3& source) {
  const glm::vec3 offset = source - glm::vec3(listener[3]);
  const float distance = glm::length(offset);
  // A source at the listener's own position has no direction, and normalizing it would divide by
  // zero.
  if (distance < 1e-4f) return {};
  const glm::vec3 direction = offset / distance;
  // The listener's own axes, without its scale.
  const float side = glm::dot(direction, glm::normalize(glm::vec3(listener[0])));
  const float ahead = -glm::dot(direction, glm::normalize(glm::vec3(listener[2])));
  const float far_ear = std::cos(std::min(std::abs(side), 1.0f) * WIDTH * glm::half_pi<float>());
  const float level =
      distance_gain(distance) * (ahead >= 0.0f ? 1.0f : 1.0f + (BEHIND_GAIN - 1.0f) * -ahead);
  return {level * (side > 0.0f ? far_ear : 1.0f), level * (side < 0.0f ? far_ear : 1.0f)};
}

}  // namespace engine
