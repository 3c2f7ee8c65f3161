/*
 * Tests the swept sphere functions against a box and against another sphere. Box sweeps at random
 * are compared with a slow search that samples the motion and measures the distance at each
 * sample; touching, overlapping and missing cases use hand-worked positions. A hit's fraction is
 * the share of the motion done at contact, from which the tests rebuild the sphere's centre and
 * check the point and normal.
 */
#include "engine/physics/sphere_sweep.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace engine;

namespace {

// Distance from a point to a box given by its transform and half extents.
float box_distance(const btVector3& p, const btTransform& box, const btVector3& half) {
  // In the box's own space its faces lie along the axes. Each axis then gives how far the point is
  // beyond the half extent, clamped to zero: with half 1, a local x of 1.3 gives 0.3. A point
  // inside gives 0, never a negative depth.
  const btVector3 local = box.invXform(p);
  btVector3 outside(0, 0, 0);
  for (int i = 0; i < 3; ++i) outside[i] = std::max(std::abs(local[i]) - half[i], btScalar(0));
  return float(outside.length());
}

TEST(SphereSweep, BoxHitsMatchAFineSearchAtFacesEdgesAndCorners) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  const btVector3 half(0.5f, 0.02f, 1.0f);  // a thin, turned plate
  btTransform box(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.7f),
                  btVector3(0.1f, 0.2f, -0.3f));
  const float radius = 0.3f;
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const btVector3 start = box.getOrigin() + btVector3(u(rng), u(rng), u(rng)) * 2.0f;
    const btVector3 motion = btVector3(u(rng), u(rng), u(rng)) * 2.0f;
    // Starts that touch or nearly touch are skipped, so what is left is a sweep that begins apart.
    if (box_distance(start, box, half) <= radius + 1e-3f) continue;
    // The first sample at which the sphere touches, to a fine step.
    float expected = -1.0f;
    for (int k = 0; k <= 20000; ++k) {
      const float t = float(k) / 20000.0f;
      if (box_distance(start + motion * t, box, half) <= radius) {
        expected = t;
        break;
      }
    }
    // The samples are 1/20000 of the motion apart, so the one found lies at or just after the true
    // contact. That is why a hit may come earlier than expected, but later only by the small
    // tolerance.
    const auto hit = sweep_sphere_box(start, radius, motion, box, half);
    if (expected < 0.0f) {
      // A miss, or a graze the fine search stepped over.
      if (hit) {
        EXPECT_LE(box_distance(start + motion * hit->fraction, box, half), radius + 1e-3f);
      }
      continue;
    }
    ASSERT_TRUE(hit) << "sweep " << i;
    ++hits;
    // Never late, and where it stops the surfaces are within a hair of touching.
    EXPECT_LE(hit->fraction, expected + 1e-4f) << "sweep " << i;
    const btVector3 centre = start + motion * hit->fraction;
    const float gap = box_distance(centre, box, half) - radius;
    EXPECT_GE(gap, -1e-5f) << "sweep " << i;
    EXPECT_LE(gap, 1e-3f) << "sweep " << i;
    EXPECT_NEAR(float(hit->normal.length()), 1.0f, 1e-4f);
    EXPECT_LT(hit->normal.dot(motion), 0.0f);
    EXPECT_NEAR(float((centre - hit->point).length()), radius, 1e-3f);
    EXPECT_NEAR(box_distance(hit->point, box, half), 0.0f, 1e-4f);
  }
  // Keeps the test from passing on misses alone.
  EXPECT_GT(hits, 100);
}

TEST(SphereSweep, TouchingCountsOnlyWhileMovingIn) {
  const btTransform box(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  const btVector3 half(1, 1, 1);
  const btVector3 touching(1.3f, 0, 0);
  // The face is at x = 1 and the radius is 0.3, so a centre at 1.3 touches exactly. Moving in is a
  // hit at fraction 0; moving away or sliding along the face is none.
  auto in = sweep_sphere_box(touching, 0.3f, btVector3(-0.1f, 0, 0), box, half);
  ASSERT_TRUE(in);
  EXPECT_FLOAT_EQ(in->fraction, 0.0f);
  EXPECT_NEAR(in->normal.x(), 1.0f, 1e-6f);
  EXPECT_FALSE(sweep_sphere_box(touching, 0.3f, btVector3(0.1f, 0, 0), box, half));
  EXPECT_FALSE(sweep_sphere_box(touching, 0.3f, btVector3(0, 0.5f, 0), box, half));
  // A centre inside the box is pushed toward its nearest face.
  in = sweep_sphere_box(btVector3(0.9f, 0, 0), 0.3f, btVector3(-0.1f, 0, 0), box, half);
  ASSERT_TRUE(in);
  EXPECT_NEAR(in->normal.x(), 1.0f, 1e-6f);
}

TEST(SphereSweep, SpheresMeetWhereTheirRadiiTouch) {
  auto hit = sweep_sphere_sphere(btVector3(0, 0, 0), 0.3f, btVector3(4, 0, 0),
                                 btVector3(2, 0.3f, 0), 0.3f);
  ASSERT_TRUE(hit);
  // Contact comes when the centres are 0.6 apart. With 0.3 of that sideways, sqrt(0.36 - 0.09) =
  // 0.52 remains along x, so the centre stops at about 1.48 of 4, fraction 0.37.
  const float expected = (2.0f - std::sqrt(0.36f - 0.09f)) / 4.0f;
  EXPECT_NEAR(hit->fraction, expected, 1e-5f);
  const btVector3 centre = btVector3(4, 0, 0) * hit->fraction;
  EXPECT_NEAR(float((centre - btVector3(2, 0.3f, 0)).length()), 0.6f, 1e-5f);
  EXPECT_NEAR(float((hit->point - btVector3(2, 0.3f, 0)).length()), 0.3f, 1e-5f);
  // Passing 0.7 to the side is wider than 0.6, a miss.
  EXPECT_FALSE(sweep_sphere_sphere(btVector3(0, 0, 0), 0.3f, btVector3(4, 0, 0),
                                   btVector3(2, 0.7f, 0), 0.3f));
  // The motion ends with the centres still 1 apart, so it stops short.
  EXPECT_FALSE(
      sweep_sphere_sphere(btVector3(0, 0, 0), 0.3f, btVector3(1, 0, 0), btVector3(2, 0, 0), 0.3f));
  // Overlapping: a hit at once when closing in, none when parting.
  hit = sweep_sphere_sphere(btVector3(0, 0, 0), 0.3f, btVector3(1, 0, 0), btVector3(0.4f, 0, 0),
                            0.3f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->fraction, 0.0f);
  EXPECT_FALSE(sweep_sphere_sphere(btVector3(0, 0, 0), 0.3f, btVector3(-1, 0, 0),
                                   btVector3(0.4f, 0, 0), 0.3f));
}

}  // namespace
