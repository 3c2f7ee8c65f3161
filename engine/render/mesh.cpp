/*
 * Generates the basic shapes and works out bounding boxes. A Mesh factory clamps its segment
 * counts where it has any, builds a text key from the parameters and asks cached() for the
 * geometry, which runs the matching make_ function on a first request. Those functions fill vertex
 * and index lists, mostly through add_grid(), then let orient_triangles() fix the winding. Meshes
 * of equal parameters therefore share one constant geometry, while each factory call returns a new
 * Mesh that can carry its own material.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

using Vertices = std::vector<MeshVertex>;
using Indices = std::vector<uint32_t>;

// Every generator lays out its own grid; this turns each triangle to face the way its
// vertex normals point, so the winding is counter-clockwise from outside everywhere.
void orient_triangles(const Vertices& v, Indices& idx) {
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const MeshVertex& a = v[idx[i]];
    const MeshVertex& b = v[idx[i + 1]];
    const MeshVertex& c = v[idx[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Swapping two corners reverses the triangle. One without area, as at a sphere's poles, gives
    // about zero, and its order does not matter.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(idx[i + 1], idx[i + 2]);
  }
}

// A grid of (cols + 1) x (rows + 1) vertices made by `at`, as quads of two triangles.
template <class F>
void add_grid(Vertices& v, Indices& idx, int cols, int rows, F at) {
  // Indices count from the vertices already there, so several grids can share the lists: a box's
  // second face starts at 4 and, with a stride of 2, yields 4, 6, 5 and 5, 6, 7.
  const auto base = static_cast<uint32_t>(v.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) v.push_back(at(c, r));
  const auto stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint32_t i0 = base + r * stride + c, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      idx.insert(idx.end(), {i0, i2, i1, i1, i2, i3});
    }
}

int axis_of(const glm::vec3& d) {
  return std::abs(d.x) > 0.5f ? 0 : (std::abs(d.y) > 0.5f ? 1 : 2);
}

std::shared_ptr<const MeshGeometry> make_box(glm::vec3 size) {
  struct Face {
    glm::vec3 n, a, b;
  };
  static const Face FACES[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  const glm::vec3 h = size * 0.5f;
  Vertices v;
  Indices idx;
  for (const Face& f : FACES) {
    // Tells which components of a three-part texture scale the face uses; the top face gets (0,
    // 2), so x and z.
    const glm::vec2 axes(axis_of(f.a), axis_of(f.b));
    add_grid(v, idx, 1, 1, [&](int c, int r) {
      // The first row is at +b, so v is 0 at the top. For size (2, 4, 6) the +Z face starts at
      // (-1, 2, 3).
      const float s = c ? 1.0f : -1.0f, t = r ? -1.0f : 1.0f;
      return MeshVertex{f.n * h + f.a * (s * h) + f.b * (t * h), f.n,
                        {static_cast<float>(c), static_cast<float>(r)}, axes};
    });
  }
  orient_triangles(v, idx);
  return std::make_shared<MeshGeometry>(std::move(v), std::move(idx));
}

std::shared_ptr<const MeshGeometry> make_cylinder(float top, float bottom, float height, int segs) {
  Vertices v;
  Indices idx;
  const float half = height * 0.5f;
  const float tau = glm::two_pi<float>();
  // Tilts the normals to stand square to a slanted side: top 0, bottom 1 and height 2 give 0.5. A
  // zero height would divide by zero, so it counts as no slope.
  const float slope = height > 0.0f ? (bottom - top) / height : 0.0f;
  add_grid(v, idx, segs, 1, [&](int c, int r) {
    const float u = static_cast<float>(c) / segs, th = u * tau;
    const glm::vec3 d(std::sin(th), 0.0f, std::cos(th));
    const float radius = r ? bottom : top;
    return MeshVertex{d * radius + glm::vec3(0, r ? -half : half, 0),
                      glm::normalize(glm::vec3(d.x, slope, d.z)), {u, static_cast<float>(r)}};
  });
  for (int side = 0; side < 2; ++side) {
    const float radius = side ? bottom : top;
    if (radius <= 0.0f) continue;
    const glm::vec3 n(0, side ? -1.0f : 1.0f, 0);
    const auto center = static_cast<uint32_t>(v.size());
    v.push_back({n * half, n, {0.5f, 0.5f}});
    for (int c = 0; c <= segs; ++c) {
      const float th = static_cast<float>(c) / segs * tau;
      const glm::vec2 p(std::sin(th), std::cos(th));
      v.push_back({glm::vec3(p.x * radius, n.y * half, p.y * radius), n, 0.5f + p * 0.5f});
    }
    // The rim has segs + 1 vertices, the last on top of the first, so center + 2 + c needs no
    // wrap-around.
    for (int c = 0; c < segs; ++c) idx.insert(idx.end(), {center, center + 1 + c, center + 2 + c});
  }
  orient_triangles(v, idx);
  return std::make_shared<MeshGeometry>(std::move(v), std::move(idx));
}

// Rows run from the top pole (ph = 0) to the bottom; the last column repeats the first position
// with u = 1, so the texture does not run backwards across the seam.
std::shared_ptr<const MeshGeometry> make_sphere(float radius, int segs, int rings) {
  Vertices v;
  Indices idx;
  add_grid(v, idx, segs, rings, [&](int c, int r) {
    const float u = static_cast<float>(c) / segs, w = static_cast<float>(r) / rings;
    const float th = u * glm::two_pi<float>(), ph = w * glm::pi<float>();
    const glm::vec3 n(std::sin(ph) * std::sin(th), std::cos(ph), std::sin(ph) * std::cos(th));
    return MeshVertex{n * radius, n, {u, w}};
  });
  orient_triangles(v, idx);
  return std::make_shared<MeshGeometry>(std::move(v), std::move(idx), radius);
}

// Both radii are measured from the centre: inner 1 and outer 3 give a tube of radius 1 around a
// circle of radius 2. Here rings counts steps around that circle and segs steps around the tube.
std::shared_ptr<const MeshGeometry> make_torus(float inner, float outer, int rings, int segs) {
  const float major = (inner + outer) * 0.5f, minor = (outer - inner) * 0.5f;
  Vertices v;
  Indices idx;
  add_grid(v, idx, rings, segs, [&](int c, int r) {
    const float u = static_cast<float>(c) / rings, w = static_cast<float>(r) / segs;
    const float th = u * glm::two_pi<float>(), ph = w * glm::two_pi<float>();
    const glm::vec3 d(std::sin(th), 0.0f, std::cos(th));
    const glm::vec3 n = d * std::cos(ph) + glm::vec3(0, std::sin(ph), 0);
    return MeshVertex{d * major + n * minor, n, {u, w}};
  });
  orient_triangles(v, idx);
  return std::make_shared<MeshGeometry>(std::move(v), std::move(idx));
}

// A rectangle spanning axes a and b, facing n.
std::shared_ptr<const MeshGeometry> make_flat(glm::vec2 size, glm::vec3 a, glm::vec3 b, glm::vec3 n) {
  Vertices v;
  Indices idx;
  const glm::vec2 axes(axis_of(a), axis_of(b));
  add_grid(v, idx, 1, 1, [&](int c, int r) {
    const float s = c ? 0.5f : -0.5f, t = r ? -0.5f : 0.5f;
    return MeshVertex{a * (s * size.x) + b * (t * size.y), n,
                      {static_cast<float>(c), static_cast<float>(r)}, axes};
  });
  orient_triangles(v, idx);
  return std::make_shared<MeshGeometry>(std::move(v), std::move(idx));
}

// Geometry by its parameters, kept for the life of the process.
template <class Make>
std::shared_ptr<const MeshGeometry> cached(const std::string& key, Make make) {
  // Each shape passes its own lambda type, so the template gives each shape its own map and mutex.
  // The lock is held while make runs, so two threads asking for one shape build it once.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const MeshGeometry>> entries;
  std::lock_guard lock(mutex);
  auto& slot = entries[key];
  if (!slot) slot = make();
  return slot;
}

std::string key_of(const char* kind, std::initializer_list<float> params) {
  std::string key = kind;
  char buf[32];
  // A box of 1, 2.5 and 3 becomes "box:1:2.5:3"; sizes equal to six significant digits share a
  // key, and so the geometry built first.
  for (float p : params) {
    std::snprintf(buf, sizeof buf, ":%.6g", p);
    key += buf;
  }
  return key;
}

}  // namespace

Aabb Aabb::merged(const Aabb& o) const {
  const glm::vec3 lo = glm::min(position, o.position), hi = glm::max(end(), o.end());
  return {lo, hi - lo};
}

// Takes the box around all eight moved corners, which can be larger than the turned box: a unit
// cube turned 45 degrees about y becomes about 1.41 wide in x and z. The w component is dropped
// without a division, so m has to be affine.
Aabb Aabb::transformed(const glm::mat4& m) const {
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = position + size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

MeshGeometry::MeshGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
                           float sphere_radius, std::vector<SkinWeights> skin)
    : _vertices(std::move(vertices)),
      _indices(std::move(indices)),
      _skin(std::move(skin)),
      _sphere_radius(sphere_radius) {
  // Skin weights pair with vertices by index, so a list of another length is dropped whole and the
  // mesh counts as unskinned.
  if (_skin.size() != _vertices.size()) _skin.clear();
  // Without vertices the bounds keep their default instead of an infinite size.
  if (_vertices.empty()) return;
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const MeshVertex& v : _vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  _bounds = {lo, hi - lo};
}

Mesh::Mesh(std::shared_ptr<const MeshGeometry> geometry, std::shared_ptr<StandardMaterial> material)
    : material(std::move(material)), _geometry(std::move(geometry)) {}

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size) {
  return std::make_shared<Mesh>(
      cached(key_of("box", {size.x, size.y, size.z}), [&] { return make_box(size); }));
}

std::shared_ptr<Mesh> Mesh::cylinder(float top_radius, float bottom_radius, float height,
                                     int radial_segments) {
  // Clamped before the key is made, so requests for 1 and 3 segments share one geometry.
  const int segs = std::max(radial_segments, 3);
  return std::make_shared<Mesh>(
      cached(key_of("cylinder", {top_radius, bottom_radius, height, float(segs)}),
             [&] { return make_cylinder(top_radius, bottom_radius, height, segs); }));
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int radial_segments, int rings) {
  // One row alone would have only the two poles and no surface, hence at least 2.
  const int segs = std::max(radial_segments, 3), rows = std::max(rings, 2);
  return std::make_shared<Mesh>(cached(key_of("sphere", {radius, float(segs), float(rows)}),
                                       [&] { return make_sphere(radius, segs, rows); }));
}

std::shared_ptr<Mesh> Mesh::torus(float inner_radius, float outer_radius, int rings,
                                  int ring_segments) {
  const int cols = std::max(rings, 3), rows = std::max(ring_segments, 3);
  return std::make_shared<Mesh>(
      cached(key_of("torus", {inner_radius, outer_radius, float(cols), float(rows)}),
             [&] { return make_torus(inner_radius, outer_radius, cols, rows); }));
}

// Here size.y is the depth along z, and v = 0 lies at the -z edge.
std::shared_ptr<Mesh> Mesh::plane(const glm::vec2& size) {
  return std::make_shared<Mesh>(cached(key_of("plane", {size.x, size.y}), [&] {
    return make_flat(size, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  }));
}

std::shared_ptr<Mesh> Mesh::quad(const glm::vec2& size) {
  return std::make_shared<Mesh>(cached(key_of("quad", {size.x, size.y}), [&] {
    return make_flat(size, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  }));
}

}  // namespace engine
