#include "engine/audio/stereo_placement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using engine::StereoGains;
using engine::StereoPlacement;

namespace {

// A listener at (1, 1.6, 2) that has turned by yaw radians from looking along -z.
glm::mat4 listener(float yaw) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), {1.0f, 1.6f, 2.0f}), yaw, {0.0f, 1.0f, 0.0f});
}

}  // namespace

TEST(StereoPlacement, TheLawOfPlaceAndDistance) {
  struct Case {
    const char* where;
    float yaw;
    glm::vec3 offset;  // from the listener, in world space
    float left, right;
  };
  // Far to one side the far ear keeps 0.31 (cos 72 degrees); behind is 0.75 of in
  // front; 20 m away is 2 / (2 + 0.5 * 18) of the near level.
  const Case cases[] = {
      {"ahead, near", 0.0f, {0.0f, 0.0f, -1.5f}, 1.0f, 1.0f},
      {"at the ear's own place", 0.0f, {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f},
      {"left", 0.0f, {-1.5f, 0.0f, 0.0f}, 1.0f, 0.309f},
      {"right", 0.0f, {1.5f, 0.0f, 0.0f}, 0.309f, 1.0f},
      {"ahead and to the left", 0.0f, {-1.0f, 0.0f, -1.0f}, 1.0f, 0.631f},
      {"behind", 0.0f, {0.0f, 0.0f, 1.5f}, 0.75f, 0.75f},
      {"above", 0.0f, {0.0f, 1.5f, 0.0f}, 1.0f, 1.0f},
      {"far ahead", 0.0f, {0.0f, 0.0f, -20.0f}, 0.182f, 0.182f},
      {"far ahead in a huge room", 0.0f, {0.0f, 0.0f, -60.0f}, 0.15f, 0.15f},
      {"far right", 0.0f, {20.0f, 0.0f, 0.0f}, 0.056f, 0.182f},
      // Turned to face +x (a quarter turn to the right): what lies at -z is now on the left.
      {"left of a turned listener", -glm::half_pi<float>(), {0.0f, 0.0f, -1.5f}, 1.0f, 0.309f},
      {"ahead of a turned listener", -glm::half_pi<float>(), {1.5f, 0.0f, 0.0f}, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const glm::mat4 ear = listener(c.yaw);
    const StereoGains g = StereoPlacement::gains(ear, glm::vec3(ear[3]) + c.offset);
    EXPECT_NEAR(g.left, c.left, 0.002f) << c.where;
    EXPECT_NEAR(g.right, c.right, 0.002f) << c.where;
    // Never louder than a centred sound: the mix keeps its headroom.
    EXPECT_LE(std::max(g.left, g.right), 1.0f) << c.where;
  }
}
