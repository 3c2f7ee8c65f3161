#pragma once
// Bullet-side state of a collision object; included by the physics sources only.
#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/collision_object_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/shape_3d.hpp"

namespace engine {

inline btVector3 to_bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 to_glm(const btVector3& v) {
  return {float(v.x()), float(v.y()), float(v.z())};
}
// Position and rotation of a node transform; its scale is dropped.
btTransform to_bt_rigid(const glm::mat4& m);

struct CollisionObject3D::Internal {
  struct Part {
    std::unique_ptr<btConvexShape> shape;
    btTransform local;
  };
  // What the shapes were built from, to see when they must be rebuilt. A shape node's
  // shape, its being enabled and the set of shape nodes mark the object dirty when they
  // change; a node's place and a shape's own sizes are looked at.
  struct ShapeKey {
    const CollisionShape3D* node;
    const Shape3D* shape;
    uint64_t version;
    glm::vec3 position;
    glm::quat rotation;
  };
  // The keys of the shapes, the one of a one-shape object in place.
  class ShapeKeys {
   public:
    const ShapeKey* begin() const { return _count <= 1 ? &_one : _many.data(); }
    const ShapeKey* end() const { return begin() + _count; }
    void clear() {
      _count = 0;
      _many.clear();
    }
    void push_back(const ShapeKey& key) {
      if (_count == 0) {
        _one = key;
      } else {
        if (_count == 1) _many.push_back(_one);
        _many.push_back(key);
      }
      ++_count;
    }

   private:
    size_t _count = 0;
    ShapeKey _one{};
    std::vector<ShapeKey> _many;
  };

  // What a step reads and writes of a moving body comes first, together: its check, then
  // its move, to the end of the object's transform: four lines of the cache, which a walk
  // asks for ahead of the step (INTERNAL_STEP_BYTES).
  // The node's global stamp that body_transform follows.
  uint64_t synced_stamp = 0;
  bool dirty = true;
  // In the world: in the world's sphere grid when its shape is one sphere (grid_id), else
  // in Bullet's broad phase.
  bool in_world = false;
  // The one part sits at the body's origin, unturned (the common case): the collision
  // object's transform is then the body's.
  bool part_at_origin = false;
  static constexpr uint32_t NOT_IN_GRID = ~0u;
  uint32_t grid_id = NOT_IN_GRID;
  bool in_grid() const { return grid_id != NOT_IN_GRID; }
  // Shape3D::changes() when the shapes' versions were last seen to be as built.
  uint64_t versions_seen = 0;
  // Its place in the world's list of objects.
  uint32_t member = 0;
  // Its place in the list of the boxes of Bullet's broad phase, when not in the grid.
  uint32_t box_id = 0;
  ShapeKeys built_from;
  btTransform body_transform = btTransform::getIdentity();
  btCollisionObject object;
  std::vector<Part> parts;
  std::unique_ptr<btCompoundShape> compound;

  // The world transform of part i for a body transform.
  btTransform part_transform(const btTransform& body, size_t i) const {
    return body * parts[i].local;
  }
  // The collision object's own transform for a body transform.
  btTransform object_transform(const btTransform& body) const {
    return !part_at_origin && parts.size() == 1 ? body * parts[0].local : body;
  }
};

inline CollisionObject3D::Internal& CollisionObject3D::internal() const {
  return *std::launder(reinterpret_cast<Internal*>(_internal));
}

}  // namespace engine
