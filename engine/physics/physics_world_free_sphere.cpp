#include "engine/physics/physics_body_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"

// The lean way of a body made of one sphere that overlaps nothing (a ball in flight): one
// look through the sphere grid and the few boxes, with the geometry asked before any node.
namespace engine {

using namespace physics_internal;

bool PhysicsWorld::sweep_free_sphere(PhysicsBody3D& body, const glm::vec3& motion,
                                     std::optional<RayHit>& hit) {
  auto& in = body.internal();
  const btTransform& at = in.object.getWorldTransform();
  const btVector3 centre = at.getOrigin();
  // The grid holds the radius beside the centre, nearer to hand than the shape.
  const float radius = _bt->spheres.sphere(in.grid_id).radius;
  const btVector3 step = to_bt(motion);
  const bool moving = glm::length(motion) >= MIN_MOTION;
  const btVector3 extent(radius, radius, radius);
  btVector3 lo = centre, hi = centre;
  lo.setMin(centre + step);
  hi.setMax(centre + step);
  lo -= extent;
  hi += extent;
  const QueryFilter query{body.collision_mask, {}, true, false};
  const Filter filter{query, &in.object};
  SweepCallback cb(step);

  // Geometry first: most spheres near the box are neither touched nor met, and their
  // nodes need not be looked at.
  bool overlaps = false;
  const float reciprocal = moving ? float(1.0 / step.length2()) : 0.0f;
  _bt->spheres.query(
      lo, hi,
      [&](const SphereGrid::Entry& e) {
        if (overlaps) return;
        const btVector3 other(e.x, e.y, e.z);
        // A sphere well clear of the whole move neither touches nor meets it.
        const btVector3 from_start = other - centre;
        const float along = clamp_unit(float(from_start.dot(step)) * reciprocal);
        const float clear = radius + e.r + NEAR_ENOUGH;
        if ((from_start - step * along).length2() > clear * clear) return;
        // Centres at least the radii apart need no root to tell that the spheres do not overlap.
        const float reach = radius + e.r;
        const bool overlap =
            from_start.length2() < reach * reach &&
            -sphere_sphere_contact(centre, radius, other, e.r).distance >= PENETRATION_TOLERANCE;
        std::optional<SphereSweepHit> h;
        if (!overlap && moving) h = sweep_sphere_sphere(centre, radius, step, other, e.r);
        if (!overlap && !h) return;
        auto* node = static_cast<CollisionObject3D*>(_bt->spheres.sphere(e.id()).user);
        if (!filter.accepts_node(node)) return;
        if (overlap) {
          overlaps = true;
        } else {
          cb.offer(h->fraction, h->normal, h->point, &node->internal().object);
        }
      },
      in.grid_id);
  if (overlaps) return false;
  _bt->solids_near(lo, hi, [&](btCollisionObject* o) {
    if (overlaps || !filter.accepts(o)) return;
    ContactCallback contact(&in.object, PENETRATION_TOLERANCE);
    _bt->contact(in.object, o, contact);
    if (!contact.found.empty()) {
      overlaps = true;
    } else if (moving) {
      sweep_part(in.parts[0].shape.get(), at, step, o, cb);
    }
  });
  if (overlaps) return false;
  hit = closest(cb, motion);
  return true;
}

bool PhysicsWorld::test_free_motion(PhysicsBody3D& body, const glm::vec3& motion, glm::vec3& travel,
                                    std::optional<KinematicCollision3D>& collision) {
  flush_dirty();
  sync_object(body);
  auto& in = body.internal();
  std::optional<RayHit> hit;
  if (!in.in_world || !in.in_grid() || !sweep_free_sphere(body, motion, hit)) return false;
  end_motion(body, motion, glm::vec3(0.0f), hit, travel, collision);
  return true;
}

void PhysicsWorld::end_motion(const PhysicsBody3D& body, const glm::vec3& motion,
                              const glm::vec3& offset, const std::optional<RayHit>& hit,
                              glm::vec3& travel, std::optional<KinematicCollision3D>& collision) {
  const glm::vec3 moved = hit ? short_of(motion, hit->fraction, body.safe_margin) : motion;
  travel = offset + moved;
  if (hit)
    collision = KinematicCollision3D{hit->position, hit->normal, hit->collider, travel,
                                     motion - moved};
}

}  // namespace engine
