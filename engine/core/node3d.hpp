#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.hpp"
#include "engine/core/prefetch.hpp"
#include "engine/core/same_bits.hpp"

namespace engine {

// A node with a place in 3D space, relative to its nearest Node3D ancestor.
// Axes: y is up, -z is forward (an object looks along its -z axis).
class Node3D : public Node {
 public:
  explicit Node3D(std::string name = "Node") : Node(std::move(name)) { _spatial = true; }

  // On a line of the cache of its own, so that the fields and their check (see Global) take
  // two lines: every body's step looks at them.
  alignas(64) glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool visible = true;
  // Multiplies the alpha of everything drawn at and below this node; below 1 it is drawn
  // blended (and casts no shadow), at 0 not at all.
  float opacity = 1.0f;

  glm::mat4 transform() const;
  // Kept from one call to the next while neither this node's fields nor its ancestors'
  // transforms change.
  const glm::mat4& global_transform() const { return validated().global; }
  glm::vec3 global_position() const { return glm::vec3(global_transform()[3]); }
  // Differs from every earlier value whenever the global transform may have changed.
  uint64_t global_stamp() const { return validated().stamp; }
  // global_stamp() for a caller that has just asked parent_3d() for its global stamp and
  // knows that nothing has changed any node since: the parents are not checked again.
  uint64_t global_stamp_under(const Node3D* parent, uint64_t parent_stamp) const {
    return validated_under(parent, parent_stamp).stamp;
  }
  void set_global_position(const glm::vec3& p);
  // Moves the node by offset in world space; returns the new global stamp.
  uint64_t translate_global(const glm::vec3& offset);
  // The rotation in world space.
  glm::quat global_rotation() const;
  // Turns this node so its -z axis points at the target (world space).
  void look_at(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
  // Euler angles in radians, applied as yaw (y), then pitch (x), then roll (z).
  void set_rotation_euler(const glm::vec3& euler);
  glm::vec3 rotation_euler() const;

  glm::vec3 forward() const;  // global -z
  glm::vec3 right() const;    // global +x
  glm::vec3 up() const;       // global +y

  // Visible in the tree: this node and every Node3D above it.
  bool is_visible_in_tree() const;

  Node3D* parent_3d() const {
    for (Node* p = parent(); p; p = p->parent())
      if (p->_spatial) return static_cast<Node3D*>(p);
    return nullptr;
  }

 protected:
  // translate_global for a node whose global transform was asked for (global_stamp,
  // global_transform) after its own and its ancestors' fields last changed: it need not
  // be checked again.
  uint64_t translate_checked_global(const glm::vec3& offset);
  // The fields and their check.
  void _fetch_fields() const override {
    prefetch(&position);
    prefetch_span<sizeof(Global)>(&_global);
  }

 private:
  // The global transform with what it was made from; the parent is known by its stamp,
  // which no other transform ever had.
  // What the check reads comes first, beside the node's own fields.
  struct Global {
    uint64_t stamp = 0;  // 0: never made
    uint64_t parent_stamp = 0;
    const Node3D* parent = nullptr;
    // The parent's global transform turns or scales: a move in world space is not one in
    // the parent's space.
    bool parent_turns = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 global{1.0f};
  };
  const Global& validated() const;
  // Compared by their bits: the same bits make the same transform, and a NaN field that
  // stays as it is keeps its stamp too.
  const Global& validated_under(const Node3D* p, uint64_t parent_stamp) const {
    const Global& g = _global;
    if (g.stamp != 0 && g.parent == p && g.parent_stamp == parent_stamp &&
        same_bits(g.position, position) && same_bits(g.rotation, rotation) &&
        same_bits(g.scale, scale))
      return g;
    return remade_under(p, parent_stamp);
  }
  const Global& remade_under(const Node3D* parent, uint64_t parent_stamp) const;
  static uint64_t next_stamp();

  mutable Global _global;
};

}  // namespace engine
