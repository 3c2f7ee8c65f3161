/*
 * Ties a scene node to its Bullet-side state and to the physics world. Entering the tree registers
 * the object with the world found there; leaving the tree or destruction removes it. Changes to
 * the shape list only mark the object dirty.
 */
#include "engine/physics/collision_object_3d.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_object_internal.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
// Layers count from 1: layer 3 gives 4. A number outside 1..32 gives 0, so the setters change
// nothing and the getters return false.
uint32_t bit(int layer_number) {
  return layer_number >= 1 && layer_number <= 32 ? 1u << (layer_number - 1) : 0u;
}
}  // namespace

CollisionObject3D::CollisionObject3D(std::string name) : Node3D(std::move(name)) {
  static_assert(sizeof(Internal) <= INTERNAL_SIZE && alignof(Internal) <= INTERNAL_ALIGN,
                "the Bullet-side state must fit its place in the object");
  // Built in place inside the object's own storage, which is why the destructor must end its
  // lifetime by hand.
  new (_internal) Internal();
  // Leads from a Bullet object back to its node.
  internal().object.setUserPointer(this);
}

CollisionObject3D::~CollisionObject3D() {
  // Must come before the Bullet state is destroyed, or the world would hold on to a dead object.
  if (_world) _world->remove_object(this);
  internal().~Internal();
}

void CollisionObject3D::set_collision_layer_value(int layer_number, bool on) {
  collision_layer = on ? collision_layer | bit(layer_number) : collision_layer & ~bit(layer_number);
}

void CollisionObject3D::set_collision_mask_value(int layer_number, bool on) {
  collision_mask = on ? collision_mask | bit(layer_number) : collision_mask & ~bit(layer_number);
}

bool CollisionObject3D::get_collision_layer_value(int layer_number) const {
  return (collision_layer & bit(layer_number)) != 0;
}

bool CollisionObject3D::get_collision_mask_value(int layer_number) const {
  return (collision_mask & bit(layer_number)) != 0;
}

void CollisionObject3D::_enter_tree() {
  if (PhysicsWorld* w = tree().find<PhysicsWorld>()) w->add_object(this);
}

void CollisionObject3D::_exit_tree() {
  if (_world) _world->remove_object(this);
}

void CollisionObject3D::add_shape_node(CollisionShape3D* node) {
  _shape_nodes.push_back(node);
  shapes_changed();
}

void CollisionObject3D::remove_shape_node(CollisionShape3D* node) {
  // Drops the pointer only; the node itself is not deleted.
  std::erase(_shape_nodes, node);
  shapes_changed();
}

void CollisionObject3D::shapes_changed() {
  // Set even without a world, so shapes added before entering the tree are marked too.
  internal().dirty = true;
  if (_world) _world->mark_dirty(this);
}

}  // namespace engine
