#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace test_support {

// Component by component, within a tolerance.
inline void expect_vec3(const glm::vec3& got, const glm::vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace test_support
