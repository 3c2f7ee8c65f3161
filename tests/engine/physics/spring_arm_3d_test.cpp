#include "engine/physics/spring_arm_3d.hpp"

#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

class SpringArm : public PhysicsFixture {
 protected:
  void SetUp() override {
    pivot = tree.root().emplace_child<Node3D>("Pivot");
    pivot->position = {0, 2, 0};
    arm = pivot->emplace_child<SpringArm3D>();
    arm->spring_length = 4.0f;
    arm->margin = 0.2f;
    camera = arm->emplace_child<Node3D>("Camera");
  }
  Node3D* pivot = nullptr;
  SpringArm3D* arm = nullptr;
  Node3D* camera = nullptr;
};

TEST_F(SpringArm, HoldsTheCameraAtFullLengthWithNothingBehind) {
  step();
  EXPECT_FLOAT_EQ(arm->get_hit_length(), 4.0f);
  EXPECT_NEAR(camera->global_position().z, 4.0f, 1e-5f);
  EXPECT_NEAR(camera->global_position().y, 2.0f, 1e-5f);
}

TEST_F(SpringArm, PullsInToTheFirstObstacleAlongItsTurnedAxis) {
  add_box({0, 2, 3.5f}, {4, 4, 1});  // face at z = 3
  step();
  EXPECT_NEAR(arm->get_hit_length(), 2.8f, 0.01f);
  EXPECT_NEAR(camera->global_position().z, 2.8f, 0.01f);
  // Turned half round, the arm points to -z, where nothing stands.
  pivot->set_rotation_euler({0, 3.14159265f, 0});
  step();
  EXPECT_NEAR(arm->get_hit_length(), 4.0f, 1e-5f);
  EXPECT_NEAR(camera->global_position().z, -4.0f, 1e-4f);
}

TEST_F(SpringArm, IgnoresExcludedBodiesAndLayersOutsideItsMask) {
  // The player's own body right behind the pivot, and a wall on another layer.
  auto* own = add_body<CharacterBody3D>({0, 2, 1.5f}, std::make_shared<CapsuleShape3D>(0.5f, 2.0f));
  StaticBody3D* glass = add_box({0, 2, 2.5f}, {4, 4, 1});
  glass->collision_layer = 4;
  arm->add_excluded_object(*own);
  step();
  EXPECT_NEAR(arm->get_hit_length(), 4.0f, 1e-5f);
  arm->collision_mask = 1 | 4;
  step();
  EXPECT_NEAR(arm->get_hit_length(), 1.8f, 0.01f);
  arm->collision_mask = 1;
  arm->remove_excluded_object(*own);
  step();
  EXPECT_NEAR(arm->get_hit_length(), 0.8f, 0.01f);
}

TEST_F(SpringArm, ASweptProbeStopsWhereItsShapeWouldTouch) {
  add_box({1.0f, 2, 3.5f}, {1, 4, 1});  // a post beside the line, x in [0.5, 1.5]
  arm->update();
  EXPECT_NEAR(arm->get_hit_length(), 4.0f, 1e-5f);  // a ray slips past
  arm->shape = std::make_shared<SphereShape3D>(0.6f);
  arm->update();
  EXPECT_LT(arm->get_hit_length(), 3.5f);
}

}  // namespace

namespace {

// Over the shoulder: the arm starts to the side, as far as the room lets it, and the view
// keeps its direction.
TEST_F(SpringArm, ASideOffsetMovesTheStartAsideUpToAWall) {
  arm->side_offset = 1.0f;
  step();
  EXPECT_NEAR(arm->get_hit_side(), 1.0f, 1e-5f);
  EXPECT_NEAR(camera->global_position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(camera->global_position().z, 4.0f, 1e-5f);
  add_box({1.1f, 2, 0}, {1, 4, 20});  // face at x = 0.6
  step();
  EXPECT_NEAR(arm->get_hit_side(), 0.4f, 0.01f);
  EXPECT_NEAR(camera->global_position().x, 0.4f, 0.01f);
  arm->side_offset = -1.0f;  // the other shoulder is free
  step();
  EXPECT_NEAR(arm->get_hit_side(), -1.0f, 1e-5f);
}

}  // namespace
