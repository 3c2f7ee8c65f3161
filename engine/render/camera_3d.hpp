#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.hpp"

namespace engine {

class SceneTree;

// The eye of the 3D view; it looks along its -z axis. Of the cameras in a tree, the one
// made current last is used, else the first one in tree order.
class Camera3D : public Node3D {
 public:
  explicit Camera3D(std::string name = "Camera3D");

  float fov = 75.0f;  // vertical, in degrees
  float near = 0.05f;
  float far = 500.0f;

  void make_current();
  // Gives the view back to the other cameras.
  void clear_current();
  bool is_current() const;
  static Camera3D* current_in(const SceneTree& tree);

  // The way the camera looks, in world space (unit length).
  glm::vec3 view_direction() const { return forward(); }
  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix(float aspect) const;
  // The world-space ray through a viewport point (pixels, origin top left).
  glm::vec3 project_ray_normal(const glm::vec2& point, const glm::vec2& viewport) const;
  // The viewport point (pixels) where a world position shows.
  glm::vec2 unproject_position(const glm::vec3& world, const glm::vec2& viewport) const;
  // Whether a world position lies behind the camera (unproject_position is meaningless there).
  bool is_position_behind(const glm::vec3& world) const;

 private:
  uint64_t _current_serial = 0;
};

}  // namespace engine
