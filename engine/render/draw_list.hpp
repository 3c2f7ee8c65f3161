#pragma once
#include <compare>
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Node;

// What one drawn object hands the shaders, in linear colour.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 albedo{1.0f};
  glm::vec4 emission{0.0f};  // rgb x energy
  glm::vec4 surface{0.0f};   // metallic, roughness, uv offset
  glm::vec4 uv_scale{1.0f};  // xyz
};

// Objects with equal keys are drawn in one instanced call; everything else about the
// material travels with each instance.
struct BatchKey {
  const MeshGeometry* geometry = nullptr;
  const Texture* texture = nullptr;
  bool transparent = false;
  bool unshaded = false;
  CullMode cull = CullMode::BACK;
  // A transform with negative determinant turns the winding around.
  bool mirrored = false;
  // Rough and not metal: its highlights and reflections are too faint to see, so a renderer
  // that pays for every pixel may light it with diffuse light alone.
  bool matte = false;
  // Faded as a whole (its node's opacity): drawn as one surface, its depth first and then
  // the colour of its nearest faces only, so no inner face shows through.
  bool faded = false;
  // A skinned object's joints in the list's joint matrices; each is a batch of its own.
  int joint_first = -1;
  int joint_count = 0;
  auto operator<=>(const BatchKey&) const = default;
};

struct DrawItem {
  BatchKey key;
  InstanceData instance;
  float distance = 0.0f;  // from the camera, along the view direction
  bool cast_shadow = true;
  // Inside the view frustum; objects outside it only cast shadows.
  bool in_view = true;
};

// The six planes of a view-projection, for keeping what the camera cannot see out of a frame.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& view_proj);
  bool intersects_sphere(const glm::vec3& center, float radius) const;

 private:
  glm::vec4 _planes[6];
};

// A rectangle of a view in pixels, from its bottom left corner (as glScissor takes it).
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct Batch {
  BatchKey key;
  size_t first = 0;  // into the instance array
  size_t count = 0;
};

// One frame's objects, gathered from the tree and put in drawing order.
class DrawList {
 public:
  // Light above this (in any channel) glows; the shaders use the same threshold.
  static constexpr float GLOW_THRESHOLD = 0.9f;
  static constexpr float MATTE_ROUGHNESS = 0.9f;

  // The visible MeshInstance3D nodes under root (a hidden Node3D hides its subtree), each
  // marked whether the camera of view_proj sees it.
  void collect(const Node& root, const glm::mat4& view_proj, const glm::vec3& eye,
               const glm::vec3& view_direction, const StandardMaterial& fallback);
  void add(const DrawItem& item) { _items.push_back(item); }
  // Adds a skinned object: its joints go to joint_matrices() and its key points at them.
  void add_skinned(DrawItem item, const std::vector<glm::mat4>& joints);
  void clear() {
    _items.clear();
    _joints.clear();
  }
  const std::vector<DrawItem>& items() const { return _items; }
  const std::vector<glm::mat4>& joint_matrices() const { return _joints; }

  // The objects in view: opaque ones grouped by key, then transparent ones from back to front
  // (neighbours with equal keys still share a call). Fills the instances in drawing order.
  void build_batches(std::vector<InstanceData>& instances, std::vector<Batch>& batches) const;
  // The shadow casters: opaque objects that cast, grouped by geometry and the faces drawn.
  void build_shadow_batches(std::vector<InstanceData>& instances, std::vector<Batch>& batches) const;
  // Where on a view of size pixels the opaque objects in view whose own light glows lie,
  // grown by margin pixels and kept on the view; none when nothing glows.
  std::optional<ScreenRect> glow_bounds(const glm::mat4& view_proj, glm::ivec2 size,
                                        int margin) const;

  static DrawItem make_item(const MeshGeometry& geometry, const StandardMaterial& material,
                            const glm::mat4& model, const glm::vec3& eye,
                            const glm::vec3& view_direction);

 private:
  std::vector<DrawItem> _items;
  std::vector<glm::mat4> _joints;
};

}  // namespace engine
