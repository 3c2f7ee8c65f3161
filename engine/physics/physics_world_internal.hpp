#pragma once
// What the parts of PhysicsWorld share behind its header: the Bullet world with the sphere
// grid and the box list beside it, the filter of a query and the callbacks that collect
// contacts and sweeps. Included by physics_world*.cpp only.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/physics/box_list.hpp"
#include "engine/physics/collision_object_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_grid.hpp"
#include "engine/physics/sphere_sweep.hpp"

namespace engine {
namespace physics_internal {

// Overlaps shallower than this are contact, not penetration.
inline constexpr float PENETRATION_TOLERANCE = 1e-4f;
inline constexpr int RECOVERY_ITERATIONS = 4;
inline constexpr float MIN_MOTION = 1e-7f;
// Far beyond every tolerance of contact: spheres farther apart than this plainly do not touch.
inline constexpr float NEAR_ENOUGH = 1e-3f;
// Cells of the sphere grid: about the size of the box a ball of 0.3 m and its move of a
// step at the top speed look through, so that a look meets few spheres it does not need.
inline constexpr float SPHERE_CELL = 1.5f;
// Up to this many objects in Bullet's broad phase, a pass over their boxes finds what a
// box meets sooner than a walk down Bullet's tree.
inline constexpr size_t FLAT_LIMIT = 64;

// The part of a motion made up to a contact at fraction, backed off by margin.
inline glm::vec3 short_of(const glm::vec3& motion, float fraction, float margin) {
  const float length = glm::length(motion);
  return motion * (std::max(length * fraction - margin, 0.0f) / length);
}

inline CollisionObject3D* node_of(const btCollisionObject* o) {
  return static_cast<CollisionObject3D*>(o->getUserPointer());
}

// The filter of one query; the moving body never meets itself.
struct Filter {
  const QueryFilter& query;
  const btCollisionObject* self = nullptr;

  bool accepts(const btCollisionObject* o) const { return o != self && accepts_node(node_of(o)); }
  bool accepts_node(const CollisionObject3D* node) const {
    if (!node || (node->collision_layer & query.mask) == 0) return false;
    if (node->is_area() ? !query.collide_with_areas : !query.collide_with_bodies) return false;
    return std::find(query.exclude.begin(), query.exclude.end(), node) == query.exclude.end();
  }
};

// The closest contact of sweeps asked one object at a time.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  explicit SweepCallback(const btVector3& m) : motion(m) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
    offer(float(r.m_hitFraction), n, r.m_hitPointLocal, r.m_hitCollisionObject);
    return m_closestHitFraction;
  }
  void offer(float fraction, btVector3 n, const btVector3& at, const btCollisionObject* object) {
    if (fraction > m_closestHitFraction) return;
    // Bullet's sign depends on which side it took as the target.
    if (n.dot(motion) > 0) n = -n;
    m_closestHitFraction = fraction;
    normal = n;
    point = at;
    hit = object;
  }
  btVector3 motion;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  const btCollisionObject* hit = nullptr;
};

// The first contact of a body's sweep by motion.
inline std::optional<RayHit> closest(const SweepCallback& cb, const glm::vec3& motion) {
  if (!cb.hit) return std::nullopt;
  glm::vec3 n = to_glm(cb.normal);
  const float len = glm::length(n);
  n = len > 1e-6f ? n / len : -glm::normalize(motion);
  return RayHit{to_glm(cb.point), n, node_of(cb.hit), float(cb.m_closestHitFraction)};
}

// Collects the objects that touch or overlap the query object; with min_depth > 0,
// only the deepest penetration of each.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  struct Found {
    const btCollisionObject* object;
    btVector3 normal;  // pushes the query object out
    float depth;
  };
  ContactCallback(const btCollisionObject* q, float min) : query(q), min_depth(min) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const bool query_first = w0->getCollisionObject() == query;
    offer(query_first ? w1->getCollisionObject() : w0->getCollisionObject(),
          query_first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB, float(-cp.getDistance()));
    return 0;
  }
  void offer(const btCollisionObject* other, const btVector3& n, float depth) {
    if (depth < min_depth) return;
    for (auto& f : found) {
      if (f.object != other) continue;
      if (depth > f.depth) f = Found{other, n, depth};
      return;
    }
    found.push_back(Found{other, n, depth});
  }
  const btCollisionObject* query;
  float min_depth;
  std::vector<Found> found;
};

// The exact contact of a sphere with a sphere or a box, offered to cb; false for other
// shapes.
inline bool sphere_contact(const btVector3& centre, float radius, const btCollisionObject* o,
                    ContactCallback& cb) {
  const btCollisionShape* target = o->getCollisionShape();
  SphereContact c;
  if (target->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    c = sphere_sphere_contact(centre, radius, o->getWorldTransform().getOrigin(),
                              float(static_cast<const btSphereShape*>(target)->getRadius()));
  } else if (target->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    c = sphere_box_contact(centre, radius, o->getWorldTransform(),
                           static_cast<const btBoxShape*>(target)->getHalfExtentsWithMargin());
  } else {
    return false;
  }
  cb.offer(o, c.normal, -c.distance);
  return true;
}

inline float sphere_radius(const btCollisionShape* shape) {
  return float(static_cast<const btSphereShape*>(shape)->getRadius());
}

// One shape's sweep against one object; balls against balls and walls take the exact way.
inline void sweep_part(const btConvexShape* shape, const btTransform& from, const btVector3& step,
                btCollisionObject* o, SweepCallback& cb) {
  const btCollisionShape* target = o->getCollisionShape();
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const float radius = sphere_radius(shape);
    std::optional<SphereSweepHit> hit;
    bool exact = true;
    if (target->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      hit = sweep_sphere_sphere(from.getOrigin(), radius, step, o->getWorldTransform().getOrigin(),
                                sphere_radius(target));
    } else if (target->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      hit = sweep_sphere_box(from.getOrigin(), radius, step, o->getWorldTransform(),
                             static_cast<const btBoxShape*>(target)->getHalfExtentsWithMargin());
    } else {
      exact = false;
    }
    if (hit) cb.offer(hit->fraction, hit->normal, hit->point, o);
    if (exact) return;
  }
  btTransform to = from;
  to.setOrigin(from.getOrigin() + step);
  btCollisionWorld::objectQuerySingle(shape, from, to, o, target, o->getWorldTransform(), cb, 0);
}

// The box around a shape, and around its sweep by motion.
inline void shape_box(const btCollisionObject& o, const btTransform& at, const btVector3& motion,
               btVector3& lo, btVector3& hi) {
  o.getCollisionShape()->getAabb(at, lo, hi);
  lo.setMin(lo + motion);
  hi.setMax(hi + motion);
}

// No contact manifolds are kept between questions (no pair cache), so Bullet's pools need
// only a few: its default of 4096 of each is 4 MB made and touched at start for nothing.
// A question that needs more than the pool holds takes them from the heap.
inline btDefaultCollisionConstructionInfo small_pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

}  // namespace physics_internal

struct PhysicsWorld::Bullet {
  using Filter = physics_internal::Filter;
  using ContactCallback = physics_internal::ContactCallback;

  btDefaultCollisionConfiguration config{physics_internal::small_pools()};
  btCollisionDispatcher dispatcher{&config};
  // No pairs are kept: every question is asked when it comes up.
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  // The boxes of the objects in Bullet's broad phase, side by side.
  BoxList boxes;
  // Objects made of one sphere (the balls) live here instead of Bullet's broad phase,
  // whose tree costs far more to keep up to date and to ask than a grid of spheres.
  SphereGrid spheres{physics_internal::SPHERE_CELL};
  // The candidates of the move being made.
  std::vector<btCollisionObject*> near;
  Bullet() { broadphase.m_deferedcollide = true; }

  // Visits the objects of Bullet's broad phase whose boxes meet the box [lo, hi].
  template <class Visit>
  void solids_near(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    if (boxes.size() <= physics_internal::FLAT_LIMIT) {
      boxes.query(lo, hi, [&](void* o) { visit(static_cast<btCollisionObject*>(o)); });
      return;
    }
    struct Tree : btBroadphaseAabbCallback {
      explicit Tree(Visit& v) : visit(v) {}
      bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
      }
      Visit& visit;
    } tree(visit);
    broadphase.aabbTest(lo, hi, tree);
  }
  void add(btCollisionObject& o, BoxList::Id& id) {
    world.addCollisionObject(&o);
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    id = boxes.insert(proxy->m_aabbMin, proxy->m_aabbMax, &o);
  }
  void update(btCollisionObject& o, BoxList::Id id) {
    world.updateSingleAabb(&o);
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    boxes.move(id, proxy->m_aabbMin, proxy->m_aabbMax);
  }
  void remove(btCollisionObject& o, BoxList::Id id) {
    boxes.remove(id);
    world.removeCollisionObject(&o);
  }

  // The objects the filter accepts whose boxes meet the box [lo, hi], appended to out.
  void candidates(const btVector3& lo, const btVector3& hi, const Filter& filter,
                  std::vector<btCollisionObject*>& out) {
    solids_near(lo, hi, [&](btCollisionObject* o) {
      if (filter.accepts(o)) out.push_back(o);
    });
    spheres.query(lo, hi, [&](const SphereGrid::Entry& e) {
      auto* node = static_cast<CollisionObject3D*>(spheres.sphere(e.id()).user);
      btCollisionObject* o = &node->internal().object;
      if (o != filter.self && filter.accepts_node(node)) out.push_back(o);
    });
  }
  // What of the candidates a shape at its object's transform touches or overlaps.
  void contacts(btCollisionObject& probe, const std::vector<btCollisionObject*>& found,
                ContactCallback& cb) {
    for (btCollisionObject* o : found) contact(probe, o, cb);
  }
  void contact(btCollisionObject& probe, btCollisionObject* o, ContactCallback& cb) {
    const btCollisionShape* shape = probe.getCollisionShape();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        !physics_internal::sphere_contact(probe.getWorldTransform().getOrigin(),
                                          physics_internal::sphere_radius(shape), o, cb))
      world.contactPairTest(&probe, o, cb);
  }
};

struct PhysicsWorld::Penetration {
  CollisionObject3D* object;
  glm::vec3 normal;
  float depth;
};

}  // namespace engine
