/*
 * Picks the camera that a tree is seen through and converts between world space and viewport
 * pixels. Every camera joins one group on construction, and current_in scans that group, so no
 * pointer to the current camera is kept that could dangle. The conversions build on
 * projection_matrix and the node's global transform.
 */
#include "engine/render/camera_3d.hpp"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

constexpr const char* CAMERAS_GROUP = "_cameras";
// Starts at 1 because a serial of 0 means not made current.
std::atomic<uint64_t> next_serial{1};

}  // namespace

Camera3D::Camera3D(std::string name) : Node3D(std::move(name)) { add_to_group(CAMERAS_GROUP); }

void Camera3D::make_current() { _current_serial = next_serial++; }

void Camera3D::clear_current() { _current_serial = 0; }

bool Camera3D::is_current() const {
  return is_inside_tree() && current_in(tree()) == this;
}

// The highest serial wins: with serials 0, 3 and 5 the third camera is used, and after its
// clear_current the second takes over.
Camera3D* Camera3D::current_in(const SceneTree& tree) {
  Camera3D* best = nullptr;
  Camera3D* first = nullptr;
  for (Node* n : tree.get_nodes_in_group(CAMERAS_GROUP)) {
    auto* cam = dynamic_cast<Camera3D*>(n);
    if (!cam) continue;
    if (!first) first = cam;
    if (cam->_current_serial && (!best || cam->_current_serial > best->_current_serial)) best = cam;
  }
  return best ? best : first;
}

glm::mat4 Camera3D::view_matrix() const { return glm::inverse(global_transform()); }

glm::mat4 Camera3D::projection_matrix(float aspect) const {
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, near, far);
}

glm::vec3 Camera3D::project_ray_normal(const glm::vec2& point, const glm::vec2& viewport) const {
  // In an 800 by 600 viewport the point (600, 150) becomes (0.5, 0.5); y flips because pixels
  // count downwards.
  const glm::vec2 ndc(point.x / viewport.x * 2.0f - 1.0f, 1.0f - point.y / viewport.y * 2.0f);
  const glm::mat4 inv = glm::inverse(projection_matrix(viewport.x / viewport.y));
  glm::vec4 eye = inv * glm::vec4(ndc, -1.0f, 1.0f);
  // After the divide by w, a w of 0 makes this a direction, so the camera's position drops out.
  eye = glm::vec4(eye.x / eye.w, eye.y / eye.w, eye.z / eye.w, 0.0f);
  return glm::normalize(glm::vec3(global_transform() * eye));
}

glm::vec2 Camera3D::unproject_position(const glm::vec3& world, const glm::vec2& viewport) const {
  const glm::vec4 clip =
      projection_matrix(viewport.x / viewport.y) * view_matrix() * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / (std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f);
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
}

bool Camera3D::is_position_behind(const glm::vec3& world) const {
  return glm::dot(world - global_position(), view_direction()) < 0.0f;
}

}  // namespace engine
