#pragma once
#include <memory>

#include "engine/core/node3d.hpp"
#include "engine/physics/shape_3d.hpp"

namespace engine {

class CollisionObject3D;

// Gives its parent collision object (body or area) a shape, placed by this node's
// position and rotation relative to the parent. Scale is not applied to shapes.
class CollisionShape3D : public Node3D {
 public:
  explicit CollisionShape3D(std::string name = "CollisionShape3D",
                            std::shared_ptr<Shape3D> shape = nullptr);
  ~CollisionShape3D() override;

  const std::shared_ptr<Shape3D>& shape() const { return _shape; }
  void set_shape(std::shared_ptr<Shape3D> shape);
  // A disabled shape takes no part in any collision or query; takes effect at once.
  bool disabled() const { return _disabled; }
  void set_disabled(bool disabled);

  CollisionObject3D* owner_object() const { return _owner; }

 protected:
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  std::shared_ptr<Shape3D> _shape;
  bool _disabled = false;
  CollisionObject3D* _owner = nullptr;
};

}  // namespace engine
