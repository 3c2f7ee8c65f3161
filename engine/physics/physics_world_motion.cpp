/*
 * Works out where a body would end up and what it would meet, while its stored body_transform
 * stays as it is. Every trial position is that transform plus an offset. Candidates are gathered
 * by box first, and the contact and sweep tests then look only at that list, so a list holds good
 * only for the offset and motion it was gathered with. The main list is the world's shared
 * _bt->near, which the next call overwrites.
 */
#include <algorithm>

#include "engine/physics/physics_body_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"

// The general way of a body's move: what it overlaps is pushed out of first (the push swept
// against everything else), then the move is swept against what lies along it.
namespace engine {

using namespace physics_internal;

// The box spans the whole shape at the offset and at the end of motion, so out may hold objects
// that the exact tests later reject. A zero motion gives just the box around the shape.
void PhysicsWorld::gather(PhysicsBody3D& body, const glm::vec3& offset, const glm::vec3& motion,
                          const QueryFilter& query, Candidates& out) {
  auto& in = body.internal();
  btTransform at = in.body_transform;
  at.setOrigin(at.getOrigin() + to_bt(offset));
  btVector3 lo, hi;
  shape_box(in.object, in.object_transform(at), to_bt(motion), lo, hi);
  out.clear();
  _bt->candidates(lo, hi, Filter{query, &in.object}, out);
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::penetrations(PhysicsBody3D& body,
                                                                  const glm::vec3& offset,
                                                                  const Candidates& near) {
  auto& in = body.internal();
  std::vector<Penetration> result;
  if (near.empty()) return result;
  btTransform at = in.body_transform;
  at.setOrigin(at.getOrigin() + to_bt(offset));
  // The contact test reads the probe's own transform, so the object is put at the offset for the
  // test and must be set back before returning.
  in.object.setWorldTransform(in.object_transform(at));
  ContactCallback cb(&in.object, PENETRATION_TOLERANCE);
  _bt->contacts(in.object, near, cb);
  in.object.setWorldTransform(in.object_transform(in.body_transform));
  for (auto& f : cb.found) {
    const glm::vec3 n = to_glm(f.normal);
    const float len = glm::length(n);
    // A normal this short has no usable direction, and dividing by its length could give NaN.
    if (len < 1e-6f) continue;
    result.push_back({node_of(f.object), n / len, f.depth});
  }
  // The caller relies on this order: it takes the front as the deepest and builds its push from
  // the deepest down.
  std::sort(result.begin(), result.end(),
            [](const Penetration& a, const Penetration& b) { return a.depth > b.depth; });
  return result;
}

std::optional<RayHit> PhysicsWorld::sweep_body(PhysicsBody3D& body, const glm::vec3& offset,
                                               const glm::vec3& motion, const Candidates& near) {
  auto& in = body.internal();
  if (near.empty() || glm::length(motion) < MIN_MOTION) return std::nullopt;
  btTransform at = in.body_transform;
  at.setOrigin(at.getOrigin() + to_bt(offset));
  const btVector3 step = to_bt(motion);
  // One callback serves all parts, so the hit kept is the earliest of any part against any
  // candidate.
  SweepCallback cb(step);
  for (size_t i = 0; i < in.parts.size(); ++i) {
    const btTransform from = in.part_transform(at, i);
    for (btCollisionObject* o : near) sweep_part(in.parts[i].shape.get(), from, step, o, cb);
  }
  return closest(cb, motion);
}

PhysicsWorld::MotionResult PhysicsWorld::test_general_motion(PhysicsBody3D& body,
                                                             const glm::vec3& motion,
                                                             bool recovery_as_collision) {
  MotionResult result;
  auto& in = body.internal();
  if (!in.in_world) {
    result.travel = motion;
    return result;
  }
  QueryFilter query{body.collision_mask, {}, true, false};
  // One look around the whole move finds what the body may overlap and what it may meet.
  Candidates& near = _bt->near;
  gather(body, glm::vec3(0.0f), motion, query, near);

  // Recovery: push the body out of what it overlaps. The push is swept against
  // everything else, so it can never carry the body through a wall.
  glm::vec3 offset(0.0f);
  std::optional<Penetration> deepest;
  Candidates around;
  for (int iteration = 0; iteration < RECOVERY_ITERATIONS; ++iteration) {
    // The first round can use near, since its box already covers the start.
    if (iteration > 0) gather(body, offset, glm::vec3(0.0f), query, around);
    const std::vector<Penetration> found = penetrations(body, offset, iteration ? around : near);
    if (found.empty()) break;
    if (!deepest) deepest = found.front();
    glm::vec3 push(0.0f);
    std::vector<const CollisionObject3D*> touching;
    const glm::vec3 centre = to_glm(in.body_transform.getOrigin()) + offset;
    for (const Penetration& p : found) {
      touching.push_back(p.object);
      if (std::none_of(result.recovered.begin(), result.recovered.end(),
                       [&](const KinematicCollision3D& c) { return c.collider == p.object; }))
        result.recovered.push_back(
            {centre - p.normal * p.depth, p.normal, p.object, offset, glm::vec3(0.0f)});
      // Adds only the depth that the push so far leaves uncovered. With depths 0.3 and 0.2 along
      // the same normal, the second needs 0.2 - 0.3 = -0.1 and adds nothing, so the push stays
      // 0.3, not 0.5.
      const float needed = p.depth - glm::dot(push, p.normal);
      if (needed > 0.0f) push += p.normal * needed;
    }
    QueryFilter rest = query;
    rest.exclude = touching;
    gather(body, offset, push, rest, around);
    const std::optional<RayHit> blocked = sweep_body(body, offset, push, around);
    offset += blocked ? short_of(push, blocked->fraction, body.safe_margin) : push;
    // Some overlap may remain after a blocked push.
    if (blocked) break;
  }
  // near was gathered from the unshifted start, so any recovery makes its box stale.
  if (offset != glm::vec3(0.0f)) gather(body, offset, motion, query, near);
  const std::optional<RayHit> hit = sweep_body(body, offset, motion, near);

  end_motion(body, motion, offset, hit, result.travel, result.collision);
  // A hit of the sweep takes precedence over the recovery contact. This needs end_motion to have
  // run, as travel must already include the offset.
  if (!hit && recovery_as_collision && deepest) {
    const glm::vec3 centre = to_glm(in.body_transform.getOrigin()) + result.travel;
    result.collision =
        KinematicCollision3D{centre - deepest->normal * deepest->depth, deepest->normal,
                             deepest->object, result.travel, glm::vec3(0.0f)};
  }
  return result;
}

}  // namespace engine
