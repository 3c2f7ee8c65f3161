/*
 * Keeps a Bullet-side copy of each collision object in step with its node and answers ray, overlap
 * and sweep queries from the copies. Objects queued by mark_dirty are rebuilt by flush_dirty,
 * which starts sync, update_areas and the three queries. Plain node moves are not queued: sync
 * finds them by comparing each member's record with the node's fields, so until something syncs
 * the object a query meets it at its old place. Both ways end in sync_object, which rebuilds the
 * shapes or just moves the object in the sphere grid or Bullet's broad phase.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/same_bits.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/area_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_body_3d.hpp"
#include "engine/physics/physics_world_internal.hpp"

// The Bullet world and its objects: membership, bringing objects up to date with their
// nodes, trigger volumes and the queries of the game. A body's moves are in
// physics_world_free_sphere.cpp (a lone sphere's lean way) and physics_world_motion.cpp
// (the general sweep with its recovery).
namespace engine {

using namespace physics_internal;

namespace {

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
  // Noted only when every key matched; after a mismatch rebuild_shapes sets it.
  in.versions_seen = changes;
  return true;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  explicit RayCallback(const Filter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // A farther hit changes nothing, one at an equal fraction replaces the last. With 0.4 held,
    // 0.6 is dropped and 0.3 becomes the new limit.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Kept in world space whichever way Bullet gives it, since intersect_ray compares it with the
    // ray's direction.
    normal = normal_in_world
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  // Held by reference, so the filter must outlive the callback.
  const Filter& filter;
  btVector3 normal{0, 0, 0};
};

}  // namespace

// Each column of m is an axis whose length is divided out: (0, 2, 0) becomes (0, 1, 0). An axis
// scaled to almost nothing has no direction left, so the matching unit axis stands in and no
// division by zero puts NaNs into the basis.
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

PhysicsWorld::PhysicsWorld(SceneTree& tree) : _tree(tree), _bt(std::make_unique<Bullet>()) {
  _tree.provide<PhysicsWorld>(this);
  // Areas come last, so that overlaps are measured at the places sync has just set.
  _tree.physics_step_started.connect(*this, [this](double) {
    sync();
    // The tree that every query walks loses its shape as bodies move; mend a little.
    _bt->broadphase.m_sets[0].optimizeIncremental(1 + _bt->broadphase.m_sets[0].m_leaves / 20);
    update_areas();
  });
}

PhysicsWorld::~PhysicsWorld() {
  // The objects may live on, so they are taken out while the grid and the broad phase still exist
  // and are left without a world.
  for (const Member& m : _objects) {
    detach(*m.object);
    m.object->_world = nullptr;
  }
  // Another world may have been provided on the tree since; that one stays.
  if (_tree.find<PhysicsWorld>() == this) _tree.provide<PhysicsWorld>(nullptr);
}

// Only lists the object: it enters the grid or the broad phase when the next flush builds its
// shapes. Adding it twice does nothing.
void PhysicsWorld::add_object(CollisionObject3D* object) {
  if (object->_world == this) return;
  object->_world = this;
  object->internal().member = uint32_t(_objects.size());
  _objects.push_back({object, object->parent_3d()});
  if (auto* area = dynamic_cast<Area3D*>(object)) _areas.push_back(area);
  // The flag makes sync_object rebuild, the queue makes flush_dirty reach the object. Without the
  // flag an object that was detached earlier could stay out, as only a rebuild attaches it.
  object->internal().dirty = true;
  mark_dirty(object);
}

// Overlaps with a removed body or area are dropped here without a body_exited signal.
void PhysicsWorld::remove_object(CollisionObject3D* object) {
  if (object->_world != this) return;
  detach(*object);
  object->_world = nullptr;
  // The last takes its place.
  const uint32_t place = object->internal().member;
  _objects[place] = _objects.back();
  // With A, B and C listed, removing A moves C to place 0, and its member must follow or remember
  // and move_object would write to the wrong record.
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

// Expects the object to be out of both structures, with its shape set and body_transform current.
// A single sphere off the body's origin still goes into the grid, at its own centre, because
// object_transform adds the part's offset; a compound of spheres goes to Bullet.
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

// Goes by grid_id, not by the present shape, to tell which structure holds the object. Does
// nothing for one that is already out.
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

// The search keeps each object in the queue once.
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

// The parent's stamp stands for everything above the object and the bit compares for its own
// fields, so a change of place is noticed without computing a global transform. A change to some
// unrelated shape also fails the test, until remember notes the new count.
bool PhysicsWorld::unchanged(const Member& m, uint64_t parent_stamp) {
  const CollisionObject3D& o = *m.object;
  return m.seen && m.parent_stamp == parent_stamp && same_bits(m.position, o.position) &&
         same_bits(m.rotation, o.rotation) && same_bits(m.scale, o.scale) &&
         m.shape_changes == Shape3D::changes() &&
         (!m.shape_node || (same_bits(m.shape_position, m.shape_node->position) &&
                            same_bits(m.shape_rotation, m.shape_node->rotation)));
}

// Takes the shape's placement from the key, not from the node, because the key is what the part
// was built from. The object must have been synced first.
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
    // Neighbours in the list under the same parent share one look at its stamp.
    if (!parent_checked || m.parent != parent) {
      parent = m.parent;
      parent_stamp = parent ? parent->global_stamp() : 0;
      parent_checked = true;
    }
    if (unchanged(m, parent_stamp)) continue;
    sync_object(*m.object, m.object->global_stamp_under(parent, parent_stamp));
    // sync_object skips its own call when it finds nothing to do, as when only another object's
    // shape has changed. Without this one the old count would stay and the object would be checked
    // again at every step.
    remember(*m.object);
  }
}

// body_transform must be set before this, as attach places the object from it.
void PhysicsWorld::rebuild_shapes(CollisionObject3D& o) {
  auto& in = o.internal();
  detach(o);
  // The collision object lets go of the old shape before the parts that own it are destroyed.
  in.object.setCollisionShape(nullptr);
  in.parts.clear();
  in.compound.reset();
  in.built_from.clear();
  in.versions_seen = Shape3D::changes();
  for (CollisionShape3D* node : o.shape_nodes()) {
    // A skipped node leaves no key, so only the dirty mark brings it back once it is enabled or
    // given a shape.
    if (node->disabled() || !node->shape()) continue;
    const Shape3D* shape = node->shape().get();
    in.built_from.push_back({node, shape, shape->version(), node->position, node->rotation});
    btTransform local(
        btQuaternion(node->rotation.x, node->rotation.y, node->rotation.z, node->rotation.w),
        to_bt(node->position));
    in.parts.push_back({shape->make_bullet_shape(), local});
  }
  // Cleared before the return below: an object without usable shapes counts as up to date and
  // stays out of the world.
  in.dirty = false;
  if (in.parts.empty()) return;
  if (in.parts.size() == 1) {
    in.part_at_origin = in.parts[0].local == btTransform::getIdentity();
    in.object.setCollisionShape(in.parts[0].shape.get());
  } else {
    // The false leaves out the compound's own bounding box tree. The compound holds plain pointers
    // to the shapes, which in.parts owns and must keep for as long as it is used.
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
  // dirty is tested first, because the keys may then point to shape nodes or shapes that are gone.
  const bool rebuild = in.dirty || !shapes_as_built(in);
  if (rebuild || stamp != in.synced_stamp) {
    in.synced_stamp = stamp;
    const btTransform body = to_bt_rigid(o.global_transform());
    // A new stamp need not mean a new place: doubling a node's scale leaves its rigid transform
    // alone, and the broad phase is then not touched.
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

// Shifts only the origin, so the object must have been synced before the move. Noting the new
// stamp and position keeps the next sync from doing the work again.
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
  // A copy, since signal handlers may add or remove areas during the loop.
  const std::vector<Area3D*> areas = _areas;
  for (Area3D* area : areas) {
    // An earlier area's report may have removed this one.
    if (std::find(_areas.begin(), _areas.end(), area) == _areas.end()) continue;
    std::vector<PhysicsBody3D*> now;
    auto& in = area->internal();
    // With monitoring off or no shapes, now stays empty and the bodies overlapped so far count as
    // exited.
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
    // If the area held A and B and now finds B and C, then C has entered and A has exited.
    std::vector<PhysicsBody3D*> entered, exited;
    for (PhysicsBody3D* b : now)
      if (!area->overlaps_body(b)) entered.push_back(b);
    for (PhysicsBody3D* b : area->_overlapping)
      if (std::find(now.begin(), now.end(), b) == now.end()) exited.push_back(b);
    // Stored before the signals go out, so that handlers see the new overlaps.
    area->_overlapping = now;
    // Shows the loops below when a handler has destroyed the area.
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
  // One-sphere objects are in the grid and not in Bullet's broad phase, so they are tested apart.
  // The callback is the same one, so a sphere replaces Bullet's hit only when it is at least as
  // near.
  _bt->spheres.query(lo, hi, [&](const SphereGrid::Entry& e) {
    auto* node = static_cast<CollisionObject3D*>(_bt->spheres.sphere(e.id()).user);
    btCollisionObject* o = &node->internal().object;
    // rayTestSingle does not ask needsCollision, so the filter is applied here.
    if (filter.accepts_node(node))
      btCollisionWorld::rayTestSingle(ray_from, ray_to, o, o->getCollisionShape(),
                                      o->getWorldTransform(), cb);
  });
  if (!cb.hasHit()) return std::nullopt;
  const float f = float(cb.m_closestHitFraction);
  glm::vec3 n = to_glm(cb.normal);
  // Turned to face the start of the ray.
  if (glm::dot(n, to - from) > 0) n = -n;
  // From (0, 0, 0) to (10, 0, 0) with f = 0.25 the position is (2.5, 0, 0).
  return RayHit{from + (to - from) * f, glm::normalize(n), node_of(cb.m_collisionObject), f};
}

std::vector<CollisionObject3D*> PhysicsWorld::intersect_shape(const Shape3D& shape,
                                                              const glm::mat4& transform,
                                                              const QueryFilter& query) {
  flush_dirty();
  std::unique_ptr<btConvexShape> bt_shape = shape.make_bullet_shape();
  // The probe is not added to the world; it only carries the shape and its place through the box
  // search and the contact test.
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
  // Too short a motion finds nothing, even where the shape already overlaps something;
  // intersect_shape answers that.
  if (glm::length(motion) < MIN_MOTION) return std::nullopt;
  std::unique_ptr<btConvexShape> bt_shape = shape.make_bullet_shape();
  btCollisionObject probe;
  probe.setCollisionShape(bt_shape.get());
  probe.setWorldTransform(to_bt_rigid(transform));
  const btVector3 step = to_bt(motion);
  Filter filter{query};
  btVector3 lo, hi;
  // The box is taken with the step, so that candidates along the whole way are found and not just
  // those at the start.
  shape_box(probe, probe.getWorldTransform(), step, lo, hi);
  Candidates found;
  _bt->candidates(lo, hi, filter, found);
  // One callback serves all candidates, so their hits compete for the smallest fraction.
  SweepCallback cb(step);
  for (btCollisionObject* o : found) sweep_part(bt_shape.get(), probe.getWorldTransform(), step, o, cb);
  if (!cb.hit) return std::nullopt;
  return RayHit{to_glm(cb.point), glm::normalize(to_glm(cb.normal)), node_of(cb.hit),
                float(cb.m_closestHitFraction)};
}

}  // namespace engine
