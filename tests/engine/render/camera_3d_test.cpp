/*
 * Checks which camera of a scene tree counts as current and that its projection to the screen and
 * back agree. The first test walks one tree through adding, choosing, clearing and removing
 * cameras, each step building on the one before. The second places a camera by hand and compares
 * screen points and rays with known positions.
 */
#include "engine/render/camera_3d.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  SceneTree tree;
  // Needs the tree to be built first, so it must stay declared after it. The tree owns the node.
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
};

TEST_F(CameraTest, FirstInTreeUnlessOneIsMadeCurrent) {
  EXPECT_EQ(Camera3D::current_in(tree), nullptr);
  auto* a = scene->emplace_child<Camera3D>("A");
  auto* b = scene->emplace_child<Camera3D>("B");
  EXPECT_TRUE(a->is_current());
  b->make_current();
  EXPECT_TRUE(b->is_current());
  EXPECT_FALSE(a->is_current());
  a->make_current();
  EXPECT_EQ(Camera3D::current_in(tree), a);
  // Clearing A hands over to B, although A still comes first in the tree.
  a->clear_current();
  EXPECT_EQ(Camera3D::current_in(tree), b);

  // A camera made current before it enters the tree takes over when it does.
  auto c = std::make_unique<Camera3D>("C");
  // Outside a tree the wish is only remembered, so the camera is not current yet.
  c->make_current();
  EXPECT_FALSE(c->is_current());
  auto* cp = static_cast<Camera3D*>(scene->add_child(std::move(c)));
  EXPECT_TRUE(cp->is_current());
  scene->remove_child(cp);
  EXPECT_EQ(Camera3D::current_in(tree), b);
}

TEST_F(CameraTest, ViewDirectionAndProjectionAgree) {
  auto* cam = scene->emplace_child<Camera3D>();
  cam->position = {0, 2, 5};
  cam->look_at({0, 2, 0});
  EXPECT_NEAR(cam->view_direction().z, -1.0f, 1e-5f);

  const glm::vec2 viewport(1280, 720);
  // A point on the view axis lands at half of 1280 by 720.
  const glm::vec2 centre = cam->unproject_position({0, 2, 0}, viewport);
  EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
  // Up in the world is up on the screen (smaller y), right is right.
  EXPECT_LT(cam->unproject_position({0, 3, 0}, viewport).y, 360.0f);
  EXPECT_GT(cam->unproject_position({1, 2, 0}, viewport).x, 640.0f);

  // A point off both axes goes to the screen and back as a ray; a dot product of 1 between unit
  // vectors means the same direction.
  const glm::vec3 target(1.5f, 2.7f, -3.0f);
  const glm::vec2 p = cam->unproject_position(target, viewport);
  const glm::vec3 ray = cam->project_ray_normal(p, viewport);
  const glm::vec3 want = glm::normalize(target - cam->global_position());
  EXPECT_NEAR(glm::dot(ray, want), 1.0f, 1e-5f);
  EXPECT_FALSE(cam->is_position_behind(target));
  // The camera stands at z = 5 and looks towards smaller z, so z = 9 is at its back.
  EXPECT_TRUE(cam->is_position_behind({0, 2, 9}));
}

}  // namespace
}  // namespace engine
