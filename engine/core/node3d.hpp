#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.hpp"

namespace engine {

// A node with a place in 3D space, relative to its nearest Node3D ancestor.
// Axes: y is up, -z is forward (an object looks along its -z axis).
class Node3D : public Node {
 public:
  using Node::Node;

  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool visible = true;
  // Multiplies the alpha of everything drawn at and below this node; below 1 it is drawn
  // blended (and casts no shadow), at 0 not at all.
  float opacity = 1.0f;

  glm::mat4 transform() const;
  glm::mat4 global_transform() const;
  glm::vec3 global_position() const;
  void set_global_position(const glm::vec3& p);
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

  Node3D* parent_3d() const { return find_ancestor<Node3D>(); }
};

}  // namespace engine
