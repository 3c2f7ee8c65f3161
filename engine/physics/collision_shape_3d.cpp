/*
 * Ties a shape node to the collision object directly above it: entering the tree finds that
 * object, leaving lets it go, and changes in between are passed on to it.
 */
#include "engine/physics/collision_shape_3d.hpp"

#include "engine/physics/collision_object_3d.hpp"

namespace engine {

CollisionShape3D::CollisionShape3D(std::string name, std::shared_ptr<Shape3D> shape)
    : Node3D(std::move(name)), _shape(std::move(shape)) {}

CollisionShape3D::~CollisionShape3D() = default;

void CollisionShape3D::set_shape(std::shared_ptr<Shape3D> shape) {
  _shape = std::move(shape);
  if (_owner) _owner->shapes_changed();
}

void CollisionShape3D::set_disabled(bool disabled) {
  if (_disabled == disabled) return;
  _disabled = disabled;
  if (_owner) _owner->shapes_changed();
}

void CollisionShape3D::_enter_tree() {
  // Under a parent of another kind this is null and the node shapes nothing.
  _owner = dynamic_cast<CollisionObject3D*>(parent());
  if (_owner) _owner->add_shape_node(this);
}

void CollisionShape3D::_exit_tree() {
  if (_owner) _owner->remove_shape_node(this);
  _owner = nullptr;
}

}  // namespace engine
