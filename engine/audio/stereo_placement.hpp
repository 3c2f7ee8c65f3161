#pragma once
#include <glm/glm.hpp>

namespace engine {

// The level of a sound in each ear, 0..1.
struct StereoGains {
  float left = 1.0f;
  float right = 1.0f;
  bool operator==(const StereoGains&) const = default;
};

// Where a sound with a place in the world is heard from, relative to the listener (the
// camera). In front and near, it keeps its level in both ears, so a placed sound is never
// louder than a centred one and the mix keeps its headroom. To one side the far ear drops
// with the cosine of the angle off centre, narrowed by WIDTH so that the far ear still hears
// it, as a head does; behind, both ears drop a little, since stereo cannot say front from back;
// farther than REFERENCE_DISTANCE both drop with the inverse of the distance, never below MIN_GAIN,
// so a ball across a huge room is still heard.
struct StereoPlacement {
  static constexpr float REFERENCE_DISTANCE = 2.0f;  // metres
  static constexpr float ROLLOFF = 0.5f;
  static constexpr float MIN_GAIN = 0.15f;
  static constexpr float WIDTH = 0.8f;
  static constexpr float BEHIND_GAIN = 0.75f;

  // listener: the listener's global transform (it looks along its -z, its right is +x).
  static StereoGains gains(const glm::mat4& listener, const glm::vec3& source);
  static float distance_gain(float distance);
};

}  // namespace engine
