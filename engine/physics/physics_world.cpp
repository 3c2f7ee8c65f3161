#include "engine/physics/physics_world.hpp"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>
#include <cmath>

#include "engine/core/same_bits.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/area_3d.hpp"
#include "engine/physics/box_list.hpp"
#include "engine/physics/collision_object_internal.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_body_3d.hpp"
#include "engine/physics/sphere_grid.hpp"
#include "engine/physics/sphere_sweep.hpp"

namespace engine {

namespace {

// Overlaps shallower than this are contact, not penetration.
constexpr float PENETRATION_TOLERANCE = 1e-4f;
constexpr int RECOVERY_ITERATIONS = 4;
constexpr float MIN_MOTION = 1e-7f;
// Far beyond every tolerance of contact: spheres farther apart than this plainly do not touch.
constexpr float NEAR_ENOUGH = 1e-3f;
// Cells of the sphere grid: about the size of the box a ball of 0.3 m and its move of a
// step at the top speed look through, so that a look meets few spheres it does not need.
constexpr float SPHERE_CELL = 1.5f;
// Up to this many objects in Bullet's broad phase, a pass over their boxes finds what a
// box meets sooner than a walk down Bullet's tree.
constexpr size_t FLAT_LIMIT = 64;

// The part of a motion made up to a contact at fraction, backed off by margin.
glm::vec3 short_of(const glm::vec3& motion, float fraction, float margin) {
  const float length = glm::length(motion);
  return motion * (std::max(length * fraction - margin, 0.0f) / length);
}

CollisionObject3D* node_of(const btCollisionObject* o) {
  return static_cast<CollisionObject3D*>(o->getUserPointer());
}

// Shapes can change without telling: their sizes, or the shape nodes' placement (anything
// else marks the object dirty). True while both are as the object's shapes were built from;
// placements are compared by their bits, as node transforms are. Sizes are looked at only
// when some shape somewhere has changed since they were last seen.
bool shapes_as_built(CollisionObject3D::Internal& in) {
  const uint64_t changes = Shape3D::changes();
  const bool versions_known = in.versions_seen == changes;
  for (const CollisionObject3D::Internal::ShapeKey& key : in.built_from)
    if ((!versions_known && key.version != key.shape->version()) ||
        !same_bits(key.position, key.node->position) || !same_bits(key.rotation, key.node->rotation))
      return false;
  in.versions_seen = changes;
  return true;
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
std::optional<RayHit> closest(const SweepCallback& cb, const glm::vec3& motion) {
  if (!cb.hit) return std::nullopt;
  glm::vec3 n = to_glm(cb.normal);
  const float len = glm::length(n);
  n = len > 1e-6f ? n / len : -glm::normalize(motion);
  return RayHit{to_glm(cb.point), n, node_of(cb.hit), float(cb.m_closestHitFraction)};
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  explicit RayCallback(const Filter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normal_in_world
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const Filter& filter;
  btVector3 normal{0, 0, 0};
};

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
bool sphere_contact(const btVector3& centre, float radius, const btCollisionObject* o,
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

float sphere_radius(const btCollisionShape* shape) {
  return float(static_cast<const btSphereShape*>(shape)->getRadius());
}

// One shape's sweep against one object; balls against balls and walls take the exact way.
void sweep_part(const btConvexShape* shape, const btTransform& from, const btVector3& step,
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
void shape_box(const btCollisionObject& o, const btTransform& at, const btVector3& motion,
               btVector3& lo, btVector3& hi) {
  o.getCollisionShape()->getAabb(at, lo, hi);
  lo.setMin(lo + motion);
  hi.setMax(hi + motion);
}

// No contact manifolds are kept between questions (no pair cache), so Bullet's pools need
// only a few: its default of 4096 of each is 4 MB made and touched at start for nothing.
// A question that needs more than the pool holds takes them from the heap.
btDefaultCollisionConstructionInfo small_pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

}  // namespace

btTransform to_bt_rigid(const glm::mat4& m) {
  btMatrix3x3 basis;
  for (int c = 0; c < 3; ++c) {
    glm::vec3 axis(m[c]);
    const float len = glm::length(axis);
    axis = len > 1e-12f ? axis / len : glm::vec3(c == 0, c == 1, c == 2);
    basis[0][c] = axis.x;
    basis[1][c] = axis.y;
    basis[2][c] = axis.z;
  }
  return btTransform(basis, btVector3(m[3].x, m[3].y, m[3].z));
}

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{small_pools()};
  btCollisionDispatcher dispatcher{&config};
  // No pairs are kept: every question is asked when it comes up.
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  // The boxes of the objects in Bullet's broad phase, side by side.
  BoxList boxes;
  // Objects made of one sphere (the balls) live here instead of Bullet's broad phase,
  // whose tree costs far more to keep up to date and to ask than a grid of spheres.
  SphereGrid spheres{SPHERE_CELL};
  // The candidates of the move being made.
  std::vector<btCollisionObject*> near;
  Bullet() { broadphase.m_deferedcollide = true; }

  // Visits the objects of Bullet's broad phase whose boxes meet the box [lo, hi].
  template <class Visit>
  void solids_near(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    if (boxes.size() <= FLAT_LIMIT) {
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
        !sphere_contact(probe.getWorldTransform().getOrigin(), sphere_radius(shape), o, cb))
      world.contactPairTest(&probe, o, cb);
  }
};

struct PhysicsWorld::Penetration {
  CollisionObject3D* object;
  glm::vec3 normal;
  float depth;
};

PhysicsWorld::PhysicsWorld(SceneTree& tree) : _tree(tree), _bt(std::make_unique<Bullet>()) {
  _tree.provide<PhysicsWorld>(this);
  _tree.physics_step_started.connect(*this, [this](double) {
    sync();
    // The tree that every query walks loses its shape as bodies move; mend a little.
    _bt->broadphase.m_sets[0].optimizeIncremental(1 + _bt->broadphase.m_sets[0].m_leaves / 20);
    update_areas();
  });
}

PhysicsWorld::~PhysicsWorld() {
  for (const Member& m : _objects) {
    detach(*m.object);
    m.object->_world = nullptr;
  }
  if (_tree.find<PhysicsWorld>() == this) _tree.provide<PhysicsWorld>(nullptr);
}

void PhysicsWorld::add_object(CollisionObject3D* object) {
  if (object->_world == this) return;
  object->_world = this;
  object->internal().member = uint32_t(_objects.size());
  _objects.push_back({object, object->parent_3d()});
  if (auto* area = dynamic_cast<Area3D*>(object)) _areas.push_back(area);
  object->internal().dirty = true;
  mark_dirty(object);
}

void PhysicsWorld::remove_object(CollisionObject3D* object) {
  if (object->_world != this) return;
  detach(*object);
  object->_world = nullptr;
  // The last takes its place.
  const uint32_t place = object->internal().member;
  _objects[place] = _objects.back();
  _objects[place].object->internal().member = place;
  _objects.pop_back();
  std::erase(_dirty, object);
  if (auto* area = dynamic_cast<Area3D*>(object)) {
    std::erase(_areas, area);
    area->_overlapping.clear();
  }
  if (auto* body = dynamic_cast<PhysicsBody3D*>(object))
    for (Area3D* a : _areas) std::erase(a->_overlapping, body);
}

void PhysicsWorld::attach(CollisionObject3D& o) {
  auto& in = o.internal();
  in.object.setWorldTransform(in.object_transform(in.body_transform));
  const btCollisionShape* shape = in.object.getCollisionShape();
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    in.grid_id =
        _bt->spheres.insert(in.object.getWorldTransform().getOrigin(), sphere_radius(shape), &o);
  } else {
    _bt->add(in.object, in.box_id);
  }
  in.in_world = true;
}

void PhysicsWorld::detach(CollisionObject3D& o) {
  auto& in = o.internal();
  if (!in.in_world) return;
  if (in.in_grid()) {
    _bt->spheres.remove(in.grid_id);
    in.grid_id = CollisionObject3D::Internal::NOT_IN_GRID;
  } else {
    _bt->remove(in.object, in.box_id);
  }
  in.in_world = false;
}

void PhysicsWorld::place(CollisionObject3D& o) {
  auto& in = o.internal();
  if (!in.in_world) return;
  in.object.setWorldTransform(in.object_transform(in.body_transform));
  if (in.in_grid()) {
    _bt->spheres.move(in.grid_id, in.object.getWorldTransform().getOrigin());
  } else {
    _bt->update(in.object, in.box_id);
  }
}

void PhysicsWorld::mark_dirty(CollisionObject3D* object) {
  if (std::find(_dirty.begin(), _dirty.end(), object) == _dirty.end()) _dirty.push_back(object);
}

void PhysicsWorld::flush_dirty() {
  while (!_dirty.empty()) {
    CollisionObject3D* o = _dirty.back();
    _dirty.pop_back();
    sync_object(*o);
  }
}

bool PhysicsWorld::unchanged(const Member& m, uint64_t parent_stamp) {
  const CollisionObject3D& o = *m.object;
  return m.seen && m.parent_stamp == parent_stamp && same_bits(m.position, o.position) &&
         same_bits(m.rotation, o.rotation) && same_bits(m.scale, o.scale) &&
         m.shape_changes == Shape3D::changes() &&
         (!m.shape_node || (same_bits(m.shape_position, m.shape_node->position) &&
                            same_bits(m.shape_rotation, m.shape_node->rotation)));
}

void PhysicsWorld::remember(CollisionObject3D& o) {
  const auto& in = o.internal();
  Member& m = _objects[in.member];
  m.parent_stamp = m.parent ? m.parent->global_stamp() : 0;
  m.position = o.position;
  m.rotation = o.rotation;
  m.scale = o.scale;
  const auto* key = in.built_from.begin();
  const size_t shapes = size_t(in.built_from.end() - key);
  m.seen = shapes <= 1;
  m.shape_node = shapes == 1 ? key->node : nullptr;
  if (m.shape_node) {
    m.shape_position = key->position;
    m.shape_rotation = key->rotation;
  }
  m.shape_changes = in.versions_seen;
}

void PhysicsWorld::sync() {
  // Objects whose shapes were changed are brought up to date in full first; every other one
  // is looked at only when what it was brought up to date from has changed.
  flush_dirty();
  const Node3D* parent = nullptr;
  uint64_t parent_stamp = 0;
  bool parent_checked = false;
  // A pass over every object in the world reads a line or two of each from far memory: the
  // ones ahead are asked for while the one at hand is checked.
  constexpr size_t AHEAD = 8;
  const size_t count = _objects.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + AHEAD < count) {
      const Member& ahead = _objects[i + AHEAD];
      __builtin_prefetch(&ahead.object->position);
      if (ahead.shape_node) __builtin_prefetch(&ahead.shape_node->position);
    }
    const Member& m = _objects[i];
    if (!parent_checked || m.parent != parent) {
      parent = m.parent;
      parent_stamp = parent ? parent->global_stamp() : 0;
      parent_checked = true;
    }
    if (unchanged(m, parent_stamp)) continue;
    sync_object(*m.object, m.object->global_stamp_under(parent, parent_stamp));
    remember(*m.object);
  }
}

void PhysicsWorld::rebuild_shapes(CollisionObject3D& o) {
  auto& in = o.internal();
  detach(o);
  in.object.setCollisionShape(nullptr);
  in.parts.clear();
  in.compound.reset();
  in.built_from.clear();
  in.versions_seen = Shape3D::changes();
  for (CollisionShape3D* node : o.shape_nodes()) {
    if (node->disabled() || !node->shape()) continue;
    const Shape3D* shape = node->shape().get();
    in.built_from.push_back({node, shape, shape->version(), node->position, node->rotation});
    btTransform local(
        btQuaternion(node->rotation.x, node->rotation.y, node->rotation.z, node->rotation.w),
        to_bt(node->position));
    in.parts.push_back({shape->make_bullet_shape(), local});
  }
  in.dirty = false;
  if (in.parts.empty()) return;
  if (in.parts.size() == 1) {
    in.part_at_origin = in.parts[0].local == btTransform::getIdentity();
    in.object.setCollisionShape(in.parts[0].shape.get());
  } else {
    in.compound = std::make_unique<btCompoundShape>(false, int(in.parts.size()));
    for (auto& p : in.parts) in.compound->addChildShape(p.local, p.shape.get());
    in.object.setCollisionShape(in.compound.get());
  }
  in.object.setCollisionFlags(o.is_area() ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : btCollisionObject::CF_KINEMATIC_OBJECT);
  attach(o);
}

void PhysicsWorld::sync_object(CollisionObject3D& o) { sync_object(o, o.global_stamp()); }

void PhysicsWorld::sync_object(CollisionObject3D& o, uint64_t stamp) {
  auto& in = o.internal();
  const bool rebuild = in.dirty || !shapes_as_built(in);
  if (rebuild || stamp != in.synced_stamp) {
    in.synced_stamp = stamp;
    const btTransform body = to_bt_rigid(o.global_transform());
    const bool moved = !(body == in.body_transform);
    in.body_transform = body;
    if (rebuild) {
      rebuild_shapes(o);
    } else if (moved) {
      place(o);
    }
    remember(o);
  }
}

void PhysicsWorld::move_object(CollisionObject3D& o, const glm::vec3& travel, uint64_t stamp) {
  auto& in = o.internal();
  in.body_transform.setOrigin(in.body_transform.getOrigin() + to_bt(travel));
  // The node has made the same move (see PhysicsBody3D::move_and_collide).
  in.synced_stamp = stamp;
  _objects[in.member].position = o.position;
  place(o);
}

void PhysicsWorld::update_areas() {
  flush_dirty();
  const std::vector<Area3D*> areas = _areas;
  for (Area3D* area : areas) {
    // An earlier area's report may have removed this one.
    if (std::find(_areas.begin(), _areas.end(), area) == _areas.end()) continue;
    std::vector<PhysicsBody3D*> now;
    auto& in = area->internal();
    if (area->monitoring && in.in_world) {
      QueryFilter query{area->collision_mask, {}, true, false};
      Filter filter{query, &in.object};
      btVector3 lo, hi;
      shape_box(in.object, in.object.getWorldTransform(), btVector3(0, 0, 0), lo, hi);
      Candidates found;
      _bt->candidates(lo, hi, filter, found);
      ContactCallback cb(&in.object, 0.0f);
      _bt->contacts(in.object, found, cb);
      for (auto& f : cb.found)
        if (auto* body = dynamic_cast<PhysicsBody3D*>(node_of(f.object))) now.push_back(body);
    }
    std::vector<PhysicsBody3D*> entered, exited;
    for (PhysicsBody3D* b : now)
      if (!area->overlaps_body(b)) entered.push_back(b);
    for (PhysicsBody3D* b : area->_overlapping)
      if (std::find(now.begin(), now.end(), b) == now.end()) exited.push_back(b);
    area->_overlapping = now;
    const auto life = area->life();
    for (PhysicsBody3D* b : exited) {
      if (life.expired() || b->world() != this) break;
      area->body_exited.emit(b);
    }
    for (PhysicsBody3D* b : entered) {
      if (life.expired()) break;
      if (b->world() == this) area->body_entered.emit(b);
    }
  }
}

std::optional<RayHit> PhysicsWorld::intersect_ray(glm::vec3 from, glm::vec3 to,
                                                  const QueryFilter& query) {
  flush_dirty();
  if (glm::length(to - from) < MIN_MOTION) return std::nullopt;
  Filter filter{query};
  RayCallback cb(filter);
  const btVector3 a = to_bt(from), b = to_bt(to);
  _bt->world.rayTest(a, b, cb);
  const btTransform ray_from(btQuaternion::getIdentity(), a), ray_to(btQuaternion::getIdentity(), b);
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  _bt->spheres.query(lo, hi, [&](const SphereGrid::Entry& e) {
    auto* node = static_cast<CollisionObject3D*>(_bt->spheres.sphere(e.id()).user);
    btCollisionObject* o = &node->internal().object;
    if (filter.accepts_node(node))
      btCollisionWorld::rayTestSingle(ray_from, ray_to, o, o->getCollisionShape(),
                                      o->getWorldTransform(), cb);
  });
  if (!cb.hasHit()) return std::nullopt;
  const float f = float(cb.m_closestHitFraction);
  glm::vec3 n = to_glm(cb.normal);
  if (glm::dot(n, to - from) > 0) n = -n;
  return RayHit{from + (to - from) * f, glm::normalize(n), node_of(cb.m_collisionObject), f};
}

std::vector<CollisionObject3D*> PhysicsWorld::intersect_shape(const Shape3D& shape,
                                                              const glm::mat4& transform,
                                                              const QueryFilter& query) {
  flush_dirty();
  std::unique_ptr<btConvexShape> bt_shape = shape.make_bullet_shape();
  btCollisionObject probe;
  probe.setCollisionShape(bt_shape.get());
  probe.setWorldTransform(to_bt_rigid(transform));
  Filter filter{query, &probe};
  btVector3 lo, hi;
  shape_box(probe, probe.getWorldTransform(), btVector3(0, 0, 0), lo, hi);
  Candidates found;
  _bt->candidates(lo, hi, filter, found);
  ContactCallback cb(&probe, 0.0f);
  _bt->contacts(probe, found, cb);
  std::vector<CollisionObject3D*> result;
  for (auto& f : cb.found) result.push_back(node_of(f.object));
  return result;
}

std::optional<RayHit> PhysicsWorld::cast_shape(const Shape3D& shape, const glm::mat4& transform,
                                               glm::vec3 motion, const QueryFilter& query) {
  flush_dirty();
  if (glm::length(motion) < MIN_MOTION) return std::nullopt;
  std::unique_ptr<btConvexShape> bt_shape = shape.make_bullet_shape();
  btCollisionObject probe;
  probe.setCollisionShape(bt_shape.get());
  probe.setWorldTransform(to_bt_rigid(transform));
  const btVector3 step = to_bt(motion);
  Filter filter{query};
  btVector3 lo, hi;
  shape_box(probe, probe.getWorldTransform(), step, lo, hi);
  Candidates found;
  _bt->candidates(lo, hi, filter, found);
  SweepCallback cb(step);
  for (btCollisionObject* o : found) sweep_part(bt_shape.get(), probe.getWorldTransform(), step, o, cb);
  if (!cb.hit) return std::nullopt;
  return RayHit{to_glm(cb.point), glm::normalize(to_glm(cb.normal)), node_of(cb.hit),
                float(cb.m_closestHitFraction)};
}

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
  in.object.setWorldTransform(in.object_transform(at));
  ContactCallback cb(&in.object, PENETRATION_TOLERANCE);
  _bt->contacts(in.object, near, cb);
  in.object.setWorldTransform(in.object_transform(in.body_transform));
  for (auto& f : cb.found) {
    const glm::vec3 n = to_glm(f.normal);
    const float len = glm::length(n);
    if (len < 1e-6f) continue;
    result.push_back({node_of(f.object), n / len, f.depth});
  }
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
  SweepCallback cb(step);
  for (size_t i = 0; i < in.parts.size(); ++i) {
    const btTransform from = in.part_transform(at, i);
    for (btCollisionObject* o : near) sweep_part(in.parts[i].shape.get(), from, step, o, cb);
  }
  return closest(cb, motion);
}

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
      const float needed = p.depth - glm::dot(push, p.normal);
      if (needed > 0.0f) push += p.normal * needed;
    }
    QueryFilter rest = query;
    rest.exclude = touching;
    gather(body, offset, push, rest, around);
    const std::optional<RayHit> blocked = sweep_body(body, offset, push, around);
    offset += blocked ? short_of(push, blocked->fraction, body.safe_margin) : push;
    if (blocked) break;
  }
  if (offset != glm::vec3(0.0f)) gather(body, offset, motion, query, near);
  const std::optional<RayHit> hit = sweep_body(body, offset, motion, near);

  end_motion(body, motion, offset, hit, result.travel, result.collision);
  if (!hit && recovery_as_collision && deepest) {
    const glm::vec3 centre = to_glm(in.body_transform.getOrigin()) + result.travel;
    result.collision =
        KinematicCollision3D{centre - deepest->normal * deepest->depth, deepest->normal,
                             deepest->object, result.travel, glm::vec3(0.0f)};
  }
  return result;
}

}  // namespace engine
