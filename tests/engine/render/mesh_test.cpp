/*
 * Checks mesh shapes, the sharing of their geometry and the arithmetic of bounding boxes. One
 * parameterized test runs the same bounds, normal, index and winding checks over a table of
 * primitives, so a new shape needs only a new row. The other tests cover the box's UV axes, the
 * torus hole, geometry shared by meshes of equal parameters, and transformed and merged boxes.
 */
#include "engine/render/mesh.hpp"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

struct Primitive {
  const char* name;
  // A factory rather than a mesh, so the shape is built inside the running test and not while the
  // suite is being registered.
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 min, max;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Primitive. Without it a failing case would be printed as raw bytes.
void PrintTo(const Primitive& p, std::ostream* os) { *os << p.name; }

class PrimitiveTest : public ::testing::TestWithParam<Primitive> {};

TEST_P(PrimitiveTest, BoundsNormalsAndWinding) {
  const Primitive& p = GetParam();
  auto mesh = p.make();
  const MeshGeometry& g = *mesh->geometry();
  ASSERT_FALSE(g.vertices().empty());
  ASSERT_EQ(g.indices().size() % 3, 0u);

  const float eps = 1e-4f;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(g.bounds().position[a], p.min[a], eps) << "axis " << a;
    EXPECT_NEAR(g.bounds().end()[a], p.max[a], eps) << "axis " << a;
  }
  for (const MeshVertex& v : g.vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, eps);
  // Stops the test on a bad index, since the loop below uses the indices unchecked.
  for (uint32_t i : g.indices()) ASSERT_LT(i, g.vertices().size());

  // Every triangle with an area is wound counter-clockwise seen from the side its normals face.
  for (size_t i = 0; i < g.indices().size(); i += 3) {
    const MeshVertex& a = g.vertices()[g.indices()[i]];
    const MeshVertex& b = g.vertices()[g.indices()[i + 1]];
    const MeshVertex& c = g.vertices()[g.indices()[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle that collapses to a line or point has no direction to compare.
    if (glm::length(face) < 1e-9f) continue;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, PrimitiveTest,
    ::testing::Values(
        Primitive{"box", [] { return Mesh::box({2, 3, 4}); }, {-1, -1.5f, -2}, {1, 1.5f, 2}},
        Primitive{"cone", [] { return Mesh::cylinder(0.04f, 0.05f, 1.3f); },
                  {-0.05f, -0.65f, -0.05f}, {0.05f, 0.65f, 0.05f}},
        Primitive{"pointed", [] { return Mesh::cylinder(0.0f, 1.0f, 2.0f, 4); },
                  {-1, -1, -1}, {1, 1, 1}},
        Primitive{"sphere", [] { return Mesh::sphere(0.5f); }, {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}},
        Primitive{"torus", [] { return Mesh::torus(0.5f, 0.7f); }, {-0.7f, -0.1f, -0.7f},
                  {0.7f, 0.1f, 0.7f}},
        Primitive{"plane", [] { return Mesh::plane({4, 2}); }, {-2, 0, -1}, {2, 0, 1}},
        Primitive{"quad", [] { return Mesh::quad({1.4f, 0.48125f}); }, {-0.7f, -0.240625f, 0},
                  {0.7f, 0.240625f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, BoxHasFourVerticesPerFaceAndFacesUseTheirOwnScaleAxes) {
  auto box = Mesh::box({1, 1, 1});
  const auto& g = *box->geometry();
  EXPECT_EQ(g.vertices().size(), 24u);
  EXPECT_EQ(g.indices().size(), 36u);
  for (const MeshVertex& v : g.vertices()) {
    // The two scale axes are the two axes the face spans, never its normal's axis.
    const int nu = static_cast<int>(v.uv_axes.x), nv = static_cast<int>(v.uv_axes.y);
    EXPECT_NE(nu, nv);
    EXPECT_FLOAT_EQ(v.normal[nu], 0.0f);
    EXPECT_FLOAT_EQ(v.normal[nv], 0.0f);
    if (v.normal.y > 0.5f) {
      EXPECT_EQ(nu, 0);  // the top of a floor repeats along x and z
      EXPECT_EQ(nv, 2);
    }
  }
}

TEST(MeshTest, SameParametersShareGeometryButNotTheMaterialSlot) {
  auto a = Mesh::sphere(0.3f);
  auto b = Mesh::sphere(0.3f);
  EXPECT_EQ(a->geometry(), b->geometry());
  EXPECT_NE(Mesh::sphere(0.31f)->geometry(), a->geometry());
  EXPECT_NE(Mesh::box({1, 2, 3})->geometry(), Mesh::box({1, 3, 2})->geometry());

  a->material = std::make_shared<StandardMaterial>();
  EXPECT_EQ(b->material, nullptr);

  auto copy = a->duplicate();
  EXPECT_EQ(copy->geometry(), a->geometry());
  EXPECT_EQ(copy->material, a->material);
  // The copied mesh still points at a's material, so it needs its own before the colour changes;
  // otherwise a would turn red too.
  copy->material = copy->material->duplicate();
  copy->material->albedo_color = {1, 0, 0, 1};
  EXPECT_EQ(a->material->albedo_color, Color(1.0f));
}

TEST(MeshTest, TorusTubeSpansInnerToOuterRadius) {
  const auto& g = *Mesh::torus(0.5f, 0.7f)->geometry();
  for (const MeshVertex& v : g.vertices()) {
    const float r = glm::length(glm::vec2(v.position.x, v.position.z));
    EXPECT_GE(r, 0.5f - 1e-4f);
    EXPECT_LE(r, 0.7f + 1e-4f);
  }
}

TEST(AabbTest, TransformedAndMerged) {
  const Aabb box{{-1, -1, -1}, {2, 2, 2}};
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), {5, 0, 0}) *
                      glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 1, 0});
  // Turned by 45 degrees, the 2 by 2 footprint reaches sqrt(2) from its centre, so x starts at 5 -
  // 1.414 = 3.586 and z spans 2.828, while y keeps its 2.
  const Aabb t = box.transformed(m);
  EXPECT_NEAR(t.position.x, 5.0f - std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(t.size.z, 2.0f * std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(t.size.y, 2.0f, 1e-5f);

  // The braces hold a corner and a size, so the second box runs from (3, 0, 0) to (4, 1, 1).
  const Aabb m2 = box.merged({{3, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(m2.position, glm::vec3(-1, -1, -1));
  EXPECT_EQ(m2.end(), glm::vec3(4, 1, 1));
}

}  // namespace
}  // namespace engine
