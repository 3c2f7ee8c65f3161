/*
 * Checks copying, emission and the choice of active material. A duplicate owns its plain values
 * but points at the same texture object, so later edits to the copy leave the source alone. A
 * node's override comes before its mesh's material, and with neither of them the active material
 * is null.
 */
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include "engine/render/mesh_instance_3d.hpp"

namespace engine {
namespace {

TEST(MaterialTest, DuplicateIsIndependentButKeepsTheTexture) {
  auto shared = std::make_shared<StandardMaterial>();
  shared->albedo_texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  shared->transparency = Transparency::ALPHA;
  auto copy = shared->duplicate();
  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->albedo_texture, shared->albedo_texture);
  EXPECT_TRUE(copy->is_transparent());

  copy->albedo_color = {0, 1, 0, 1};
  copy->albedo_texture = nullptr;
  copy->uv_scale = {3, 1, 2};
  EXPECT_EQ(shared->albedo_color, Color(1.0f));
  EXPECT_NE(shared->albedo_texture, nullptr);
  EXPECT_EQ(shared->uv_scale, glm::vec3(1.0f));
}

TEST(MaterialTest, EmissionIsLinearTimesEnergyOnlyWhenOn) {
  StandardMaterial m;
  m.emission = {1.0f, 0.5f, 0.0f, 1.0f};
  m.emission_energy = 3.0f;
  EXPECT_EQ(m.emitted_linear(), glm::vec3(0.0f));
  m.emission_enabled = true;
  EXPECT_NEAR(m.emitted_linear().r, 3.0f, 1e-5f);
  // The stored 0.5 is an sRGB value, about 0.2140 as light, so energy 3 gives about 0.642.
  // Multiplying before the conversion would give another number.
  EXPECT_NEAR(m.emitted_linear().g, 3.0f * 0.2140f, 1e-3f);
  EXPECT_FLOAT_EQ(m.emitted_linear().b, 0.0f);
}

TEST(MaterialTest, OverrideWinsOverTheMeshMaterial) {
  MeshInstance3D node("Ball", Mesh::sphere(0.5f));
  EXPECT_EQ(node.active_material(), nullptr);
  node.mesh->material = std::make_shared<StandardMaterial>();
  EXPECT_EQ(node.active_material(), node.mesh->material.get());
  node.material_override = std::make_shared<StandardMaterial>();
  EXPECT_EQ(node.active_material(), node.material_override.get());
  EXPECT_FLOAT_EQ(node.get_aabb().size.x, 1.0f);
  // A default-built node has an empty box rather than failing.
  EXPECT_EQ(MeshInstance3D().get_aabb().size, glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine
