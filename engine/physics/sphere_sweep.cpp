#include "engine/physics/sphere_sweep.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float TOUCH = 1e-4f;
constexpr int MAX_ADVANCES = 40;

// The point of the box (local frame) nearest to p, and whether p lies inside.
btVector3 closest_on_box(const btVector3& p, const btVector3& half, bool& inside) {
  btVector3 q = p;
  inside = true;
  for (int i = 0; i < 3; ++i) {
    if (q[i] < -half[i]) {
      q[i] = -half[i];
      inside = false;
    } else if (q[i] > half[i]) {
      q[i] = half[i];
      inside = false;
    }
  }
  return q;
}

// Outward normal and surface point for a centre p (local frame) against the box; for a
// centre inside, the face it is nearest to.
void box_contact(const btVector3& p, const btVector3& half, btVector3& normal, btVector3& point,
                 float& distance) {
  bool inside = false;
  point = closest_on_box(p, half, inside);
  if (!inside) {
    const btVector3 d = p - point;
    distance = float(d.length());
    normal = distance > 1e-9f ? d / distance : btVector3(0, 1, 0);
    return;
  }
  int axis = 0;
  float least = INFINITY;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    for (const float s : {-1.0f, 1.0f}) {
      const float depth = float(half[i] - s * p[i]);
      if (depth < least) {
        least = depth;
        axis = i;
        sign = s;
      }
    }
  }
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  point = p;
  point[axis] = sign * half[axis];
  distance = -least;
}

}  // namespace

std::optional<SphereSweepHit> sweep_sphere_sphere(const btVector3& centre, float radius,
                                                  const btVector3& motion, const btVector3& other,
                                                  float other_radius) {
  const float reach = radius + other_radius;
  const btVector3 m = centre - other;
  const float c = float(m.length2()) - reach * reach;
  const float b = float(m.dot(motion));
  if (b >= 0.0f) return std::nullopt;  // not closing in
  const float a = float(motion.length2());
  float t = 0.0f;
  if (c > 2.0f * reach * TOUCH) {
    const float disc = b * b - a * c;
    if (disc < 0.0f || a <= 0.0f) return std::nullopt;
    t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return std::nullopt;
    t = std::max(t, 0.0f);
  }
  btVector3 n = centre + motion * t - other;
  const float len = float(n.length());
  n = len > 1e-9f ? n / len : -motion.normalized();
  return SphereSweepHit{t, n, other + n * other_radius};
}

std::optional<SphereSweepHit> sweep_sphere_box(const btVector3& centre, float radius,
                                               const btVector3& motion, const btTransform& box,
                                               const btVector3& half_extents) {
  const btMatrix3x3& basis = box.getBasis();
  const btVector3 p = basis.transpose() * (centre - box.getOrigin());
  const btVector3 d = basis.transpose() * motion;
  const float speed = float(d.length());
  if (speed <= 0.0f) return std::nullopt;

  // The box grown by the radius bounds the rounded box: its slabs give where to start.
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float lo = float(-half_extents[i]) - radius, hi = float(half_extents[i]) + radius;
    if (std::abs(float(d[i])) < 1e-12f) {
      if (p[i] < lo || p[i] > hi) return std::nullopt;
      continue;
    }
    float t0 = (lo - float(p[i])) / float(d[i]), t1 = (hi - float(p[i])) / float(d[i]);
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }

  // The distance to a convex shape along a line is convex: advancing by the gap divided by
  // the speed never passes the first contact.
  float t = enter;
  btVector3 normal, point;
  float distance = 0.0f;
  for (int i = 0; i < MAX_ADVANCES; ++i) {
    box_contact(p + d * t, half_extents, normal, point, distance);
    const float gap = distance - radius;
    if (gap <= TOUCH) break;
    t += gap / speed;
    if (t > leave) return std::nullopt;
  }
  if (normal.dot(d) >= 0.0f) return std::nullopt;  // touching, but not moving in
  return SphereSweepHit{t, basis * normal, box * point};
}

SphereContact sphere_sphere_contact(const btVector3& centre, float radius, const btVector3& other,
                                    float other_radius) {
  const btVector3 d = centre - other;
  const float length = float(d.length());
  // Centres that meet part along x.
  const btVector3 n = length > SIMD_EPSILON ? d / length : btVector3(1, 0, 0);
  return {length - radius - other_radius, n};
}

SphereContact sphere_box_contact(const btVector3& centre, float radius, const btTransform& box,
                                 const btVector3& half_extents) {
  const btVector3 p = box.getBasis().transpose() * (centre - box.getOrigin());
  btVector3 normal, point;
  float distance = 0.0f;
  box_contact(p, half_extents, normal, point, distance);
  return {distance - radius, box.getBasis() * normal};
}

}  // namespace engine
