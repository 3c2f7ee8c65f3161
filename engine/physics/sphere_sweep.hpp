#pragma once
// Exact sweeps and contacts of a sphere against a sphere or a box, the commonest pairs of
// the game (balls against balls and walls): faster than the general convex cast and
// contact test, and with exact normals. Internal to the physics sources.
#include <LinearMath/btTransform.h>

#include <optional>

namespace engine {

struct SphereSweepHit {
  float fraction;    // of the motion, where the surfaces first touch
  btVector3 normal;  // unit, from the other shape toward the sphere's centre
  btVector3 point;   // on the other shape's surface
};

// A sphere already touching (within tolerance) counts as hit at fraction 0 only while it
// moves further in; moving away or along never hits.
std::optional<SphereSweepHit> sweep_sphere_sphere(const btVector3& centre, float radius,
                                                  const btVector3& motion, const btVector3& other,
                                                  float other_radius);
std::optional<SphereSweepHit> sweep_sphere_box(const btVector3& centre, float radius,
                                               const btVector3& motion, const btTransform& box,
                                               const btVector3& half_extents);

// How far a sphere's surface is from another shape (negative when they overlap), with the
// unit normal from the other shape toward the sphere's centre.
struct SphereContact {
  float distance;
  btVector3 normal;
};
SphereContact sphere_sphere_contact(const btVector3& centre, float radius, const btVector3& other,
                                    float other_radius);
SphereContact sphere_box_contact(const btVector3& centre, float radius, const btTransform& box,
                                 const btVector3& half_extents);

}  // namespace engine
