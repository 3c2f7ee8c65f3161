#include "engine/physics/character_body_3d.hpp"

#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

// A floor with its top at y = 0, a wall whose face is at x = 2, and an upright capsule
// 2 tall standing with its origin 1 above the floor.
class Slide : public PhysicsFixture {
 protected:
  StaticBody3D* floor = add_box({0, -0.5f, 0}, {40, 1, 40});
  StaticBody3D* wall = add_box({2.5f, 2, 0}, {1, 4, 40});
  CharacterBody3D* body =
      add_body<CharacterBody3D>({0, 1.0f, 0}, std::make_shared<CapsuleShape3D>(0.4f, 2.0f));
};

TEST_F(Slide, SlidesAlongAWallKeepingTheTangentialMotion) {
  body->position = {1.5f, 1.05f, 0};  // just clear of the wall and the floor
  world.sync();
  body->velocity = {6, 0, 6};
  body->move_and_slide(0.1);
  EXPECT_TRUE(body->is_on_wall());
  EXPECT_FALSE(body->is_on_ceiling());
  ASSERT_GE(body->get_slide_collision_count(), 1);
  EXPECT_EQ(body->get_slide_collision(0).collider, wall);
  EXPECT_NEAR(body->get_slide_collision(0).normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(body->global_position().x, 1.6f, 0.01f);  // capsule against the face
  EXPECT_NEAR(body->global_position().z, 0.6f, 0.01f);  // the along-wall part in full
  EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity.z, 6.0f, 1e-4f);
}

TEST_F(Slide, StandingStillOnTheFloorStaysOnTheFloor) {
  // Fall onto the floor, then stand with zero vertical velocity step after step.
  body->position = {0, 1.3f, 0};
  world.sync();
  for (int i = 0; i < 30 && !body->is_on_floor(); ++i) {
    body->velocity.y -= 9.8f / 60.0f;
    body->move_and_slide();
  }
  ASSERT_TRUE(body->is_on_floor());
  EXPECT_NEAR(body->get_floor_normal().y, 1.0f, 1e-3f);
  EXPECT_NEAR(body->global_position().y, 1.0f, 0.01f);
  for (int i = 0; i < 120; ++i) {
    body->velocity = {i % 2 ? 3.0f : 0.0f, 0, 0};
    body->move_and_slide();
    ASSERT_TRUE(body->is_on_floor()) << "step " << i;
  }
  EXPECT_NEAR(body->global_position().y, 1.0f, 0.01f);
}

TEST_F(Slide, ABodyRestingOnTheFloorIsOnItAtItsFirstStep) {
  body->position = {0, 1.002f, 0};
  world.sync();
  body->velocity = glm::vec3(0.0f);
  body->move_and_slide();
  EXPECT_TRUE(body->is_on_floor());
}

TEST_F(Slide, JumpingLeavesTheFloorAndTheSnapPullsAWalkerDownASmallStep) {
  body->position = {0, 1.001f, 0};
  world.sync();
  body->move_and_slide();
  ASSERT_TRUE(body->is_on_floor());
  body->velocity = {0, 6, 0};
  body->move_and_slide();
  EXPECT_FALSE(body->is_on_floor());
  EXPECT_GT(body->global_position().y, 1.05f);

  // A body on a raised slab walks off its edge onto the floor 5 cm lower.
  add_box({-5, 0.025f, 0}, {4, 0.05f, 4});  // slab top at 0.05, x in [-7, -3]
  body->position = {-3.3f, 1.051f, 0};
  body->velocity = glm::vec3(0.0f);
  world.sync();
  body->move_and_slide();
  ASSERT_TRUE(body->is_on_floor());
  for (int i = 0; i < 20; ++i) {
    body->velocity = {4, 0, 0};
    body->move_and_slide();
    ASSERT_TRUE(body->is_on_floor()) << "step " << i;
  }
  EXPECT_NEAR(body->global_position().y, 1.0f, 0.01f);
}

TEST_F(Slide, HittingTheCeilingStopsTheRise) {
  add_box({0, 3.5f, 0}, {4, 1, 4});  // underside at 3
  body->position = {0, 1.5f, 0};
  world.sync();
  body->velocity = {0, 12, 0};
  body->move_and_slide(0.1);
  EXPECT_TRUE(body->is_on_ceiling());
  EXPECT_NEAR(body->global_position().y, 2.0f, 0.01f);
  EXPECT_NEAR(body->velocity.y, 0.0f, 1e-4f);
}

}  // namespace
