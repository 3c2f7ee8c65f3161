#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.hpp"
#include "engine/resources/texture.hpp"

namespace engine {

struct Aabb {
  glm::vec3 position{0.0f};  // the minimum corner
  glm::vec3 size{0.0f};
  glm::vec3 end() const { return position + size; }
  glm::vec3 center() const { return position + size * 0.5f; }
  Aabb merged(const Aabb& other) const;
  // The box around this one after a transform.
  Aabb transformed(const glm::mat4& m) const;
};

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // Which components of the material's uv_scale multiply u and v (0 = x, 1 = y, 2 = z).
  glm::vec2 uv_axes{0.0f, 1.0f};
};

// The joints (indices into a Skin) that move a vertex and their weights, summing to 1.
struct SkinWeights {
  glm::vec4 joints{0.0f};
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// Triangles (counter-clockwise seen from outside) and their bounds. Built once and never
// changed, so any number of meshes share one.
class MeshGeometry {
 public:
  // sphere_radius: the triangles approximate a sphere of that radius around the origin
  // (as Mesh::sphere makes them), so a renderer may draw the exact sphere instead.
  // skin is empty, or one entry per vertex for a mesh that bones move.
  MeshGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
               float sphere_radius = 0.0f, std::vector<SkinWeights> skin = {});
  const std::vector<MeshVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  const std::vector<SkinWeights>& skin_weights() const { return _skin; }
  const Aabb& bounds() const { return _bounds; }
  // 0 for anything but a sphere.
  float sphere_radius() const { return _sphere_radius; }

  // Owned by the renderer.
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  std::vector<MeshVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<SkinWeights> _skin;
  Aabb _bounds;
  float _sphere_radius = 0.0f;
};

// A geometry with its surface material. The primitive constructors share their geometry
// through a cache keyed by their parameters; each returns a mesh of its own, so setting
// its material never touches another mesh.
class Mesh {
 public:
  explicit Mesh(std::shared_ptr<const MeshGeometry> geometry,
                std::shared_ptr<StandardMaterial> material = nullptr);

  // Centred on the origin.
  static std::shared_ptr<Mesh> box(const glm::vec3& size);
  // A truncated cone along y, centred on the origin; a radius of 0 closes it to a point.
  static std::shared_ptr<Mesh> cylinder(float top_radius, float bottom_radius, float height,
                                        int radial_segments = 32);
  static std::shared_ptr<Mesh> sphere(float radius, int radial_segments = 24, int rings = 12);
  // Around the y axis; the tube spans inner_radius..outer_radius from the axis.
  static std::shared_ptr<Mesh> torus(float inner_radius, float outer_radius, int rings = 48,
                                     int ring_segments = 16);
  // A flat rectangle in the xz plane facing +y.
  static std::shared_ptr<Mesh> plane(const glm::vec2& size);
  // A flat rectangle in the xy plane facing +z (a picture or a decal).
  static std::shared_ptr<Mesh> quad(const glm::vec2& size);

  const std::shared_ptr<const MeshGeometry>& geometry() const { return _geometry; }
  Aabb bounds() const { return _geometry->bounds(); }
  std::shared_ptr<StandardMaterial> material;

  // Same geometry, same material pointer; the caller may then give the copy its own material.
  std::shared_ptr<Mesh> duplicate() const { return std::make_shared<Mesh>(_geometry, material); }

 private:
  std::shared_ptr<const MeshGeometry> _geometry;
};

}  // namespace engine
