#include "engine/render/skin.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node3d.hpp"

using namespace engine;

TEST(SkinTest, ThePosedBoxIsWhereTheBonesPutTheVertices) {
  // Two triangles in a unit square at the origin: the first follows the hip, the second
  // the knee, the middle vertex of the second half and half.
  std::vector<MeshVertex> vertices(6);
  for (size_t i = 0; i < 6; ++i) vertices[i].position = {float(i % 3) * 0.5f, float(i / 3), 0.0f};
  std::vector<SkinWeights> weights(6);
  for (size_t i = 3; i < 6; ++i) weights[i].joints.x = 1.0f;
  weights[4] = {{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}};
  const MeshGeometry geometry(vertices, {0, 1, 2, 3, 4, 5}, 0.0f, weights);

  Node3D root("Root");
  root.position = {0.0f, 0.0f, 10.0f};  // where the mesh's own node may be: not counted
  auto* hip = root.emplace_child<Node3D>("Hip");
  auto* knee = hip->emplace_child<Node3D>("Knee");
  knee->position = {0.0f, 4.0f, 0.0f};
  Skin skin;
  // Bound where the bones stood: the root's place is taken out again.
  skin.add_joint(*hip, glm::inverse(root.global_transform()));
  skin.add_joint(*knee, glm::inverse(root.global_transform()));
  const Aabb box = skin.posed_bounds(geometry, glm::mat4(1.0f));
  EXPECT_EQ(box.position, glm::vec3(0.0f));
  // The knee's corners rise by 4 to height 5; the blended one by 2 only.
  EXPECT_EQ(box.size, glm::vec3(1.0f, 5.0f, 0.0f));

  const MeshGeometry rigid(vertices, {0, 1, 2, 3, 4, 5});
  const Aabb plain = skin.posed_bounds(rigid, glm::translate(glm::mat4(1.0f), {0, 2, 0}));
  EXPECT_EQ(plain.position, glm::vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(plain.size, glm::vec3(1.0f, 1.0f, 0.0f));
}
