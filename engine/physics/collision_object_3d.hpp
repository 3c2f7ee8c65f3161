#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/node3d.hpp"
#include "engine/core/prefetch.hpp"

namespace engine {

class CollisionShape3D;
class PhysicsWorld;

// The base of bodies and areas: a place in the physics world of its tree, with the
// shapes of its CollisionShape3D children and collision layers and masks.
// An object on layer L is seen by another whose mask has a bit of L.
// Subclasses that override _enter_tree or _exit_tree must call these first.
class CollisionObject3D : public Node3D {
 public:
  // Bullet-side state, for the physics world only.
  struct Internal;

 private:
  // The Bullet-side state lies in place, right after the node's own fields and ahead of
  // this object's, on lines of the cache of its own: a step reads them all.
  static constexpr size_t INTERNAL_SIZE = 640, INTERNAL_ALIGN = 64;
  // The lines of it that a step of a moving body reads, from its start.
  static constexpr size_t INTERNAL_STEP_BYTES = 256;
  alignas(INTERNAL_ALIGN) mutable std::byte _internal[INTERNAL_SIZE];

 public:
  explicit CollisionObject3D(std::string name);
  ~CollisionObject3D() override;

  uint32_t collision_layer = 1;
  uint32_t collision_mask = 1;
  // Layer numbers run from 1 to 32.
  void set_collision_layer_value(int layer_number, bool on);
  void set_collision_mask_value(int layer_number, bool on);
  bool get_collision_layer_value(int layer_number) const;
  bool get_collision_mask_value(int layer_number) const;

  virtual bool is_area() const { return false; }
  // The world this object is in, or null outside a tree or in a tree without one.
  PhysicsWorld* world() const { return _world; }
  // The shape nodes that give this object its shapes, enabled or not.
  const std::vector<CollisionShape3D*>& shape_nodes() const { return _shape_nodes; }
  // Defined beside Internal: std::launder needs the complete type.
  Internal& internal() const;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  // The node's fields, the step's part of the Bullet-side state, the layers and the world.
  void _fetch_fields() const override {
    Node3D::_fetch_fields();
    prefetch_span<INTERNAL_STEP_BYTES>(_internal);
    prefetch(&collision_layer);
    prefetch(&_world);
  }

 private:
  friend class CollisionShape3D;
  friend class PhysicsWorld;
  void add_shape_node(CollisionShape3D* node);
  void remove_shape_node(CollisionShape3D* node);
  void shapes_changed();

  std::vector<CollisionShape3D*> _shape_nodes;
  PhysicsWorld* _world = nullptr;
};

}  // namespace engine
