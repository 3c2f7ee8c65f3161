#include "engine/physics/physics_world.hpp"

#include <memory>

#include "engine/physics/area_3d.hpp"
#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

class Queries : public PhysicsFixture {};

TEST_F(Queries, RaysReportTheFirstSolidOnTheirMask) {
  StaticBody3D* near_wall = add_box({3, 0, 0}, {1, 2, 2});
  StaticBody3D* far_wall = add_box({6, 0, 0}, {1, 2, 2});
  add_body<Area3D>({1, 0, 0}, std::make_shared<BoxShape3D>(glm::vec3(1)));  // areas are not solid
  auto hit = world.intersect_ray({0, 0, 0}, {10, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near_wall);
  EXPECT_NEAR(hit->position.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit->fraction, 0.25f, 1e-3f);
  QueryFilter skip_near;
  skip_near.exclude = {near_wall};
  hit = world.intersect_ray({0, 0, 0}, {10, 0, 0}, skip_near);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far_wall);
  near_wall->collision_layer = 2;
  QueryFilter layer_two;
  layer_two.mask = 2;
  hit = world.intersect_ray({0, 0, 0}, {10, 0, 0}, layer_two);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near_wall);
  EXPECT_FALSE(world.intersect_ray({0, 5, 0}, {10, 5, 0}));
}

TEST_F(Queries, ShapeOverlapAndShapeCast) {
  StaticBody3D* wall = add_box({3, 0, 0}, {1, 2, 2});
  const SphereShape3D probe(0.5f);
  glm::mat4 at(1.0f);
  at[3] = glm::vec4(2.2f, 0, 0, 1);
  EXPECT_EQ(world.intersect_shape(probe, at), (std::vector<CollisionObject3D*>{wall}));
  at[3] = glm::vec4(1.8f, 0, 0, 1);
  EXPECT_TRUE(world.intersect_shape(probe, at).empty());
  at[3] = glm::vec4(0, 0, 0, 1);
  const auto hit = world.cast_shape(probe, at, {4, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->fraction, 0.5f, 0.01f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST_F(Queries, CapsulesAndCylindersSpanTheirWholeHeight) {
  add_box({0, -0.5f, 0}, {10, 1, 10});
  const CapsuleShape3D capsule(0.4f, 2.0f);  // caps included
  const CylinderShape3D cylinder(0.4f, 2.0f);
  for (const Shape3D* shape :
       {static_cast<const Shape3D*>(&capsule), static_cast<const Shape3D*>(&cylinder)}) {
    glm::mat4 at(1.0f);
    at[3] = glm::vec4(0, 1.01f, 0, 1);
    EXPECT_TRUE(world.intersect_shape(*shape, at).empty());
    at[3] = glm::vec4(0, 0.99f, 0, 1);
    EXPECT_EQ(world.intersect_shape(*shape, at).size(), 1u);
  }
}

// Spheres are kept apart from the other bodies; every query still sees them.
TEST_F(Queries, EveryQuerySeesSpheres) {
  CharacterBody3D* ball = add_ball({3, 0, 0}, 0.5f);
  auto ray = world.intersect_ray({0, 0, 0}, {10, 0, 0});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider, ball);
  EXPECT_NEAR(ray->position.x, 2.5f, 1e-3f);
  EXPECT_NEAR(ray->normal.x, -1.0f, 1e-3f);
  QueryFilter other_layer;
  other_layer.mask = 2;
  EXPECT_FALSE(world.intersect_ray({0, 0, 0}, {10, 0, 0}, other_layer));

  const SphereShape3D sphere(0.5f);
  const BoxShape3D box(glm::vec3(1.0f));
  glm::mat4 at(1.0f);
  for (const Shape3D* probe : {static_cast<const Shape3D*>(&sphere), static_cast<const Shape3D*>(&box)}) {
    at[3] = glm::vec4(2.1f, 0, 0, 1);
    EXPECT_EQ(world.intersect_shape(*probe, at), (std::vector<CollisionObject3D*>{ball}));
    at[3] = glm::vec4(1.9f, 0, 0, 1);
    EXPECT_TRUE(world.intersect_shape(*probe, at).empty());
    at[3] = glm::vec4(0, 0, 0, 1);
    const auto cast = world.cast_shape(*probe, at, {4, 0, 0});
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->collider, ball);
    EXPECT_NEAR(cast->fraction, 0.5f, 0.01f);
  }
  // Moved by its node, the sphere is found where it went.
  ball->position = {0, 0, 3};
  world.sync();
  EXPECT_FALSE(world.intersect_ray({0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(world.intersect_ray({0, 0, 0}, {0, 0, 10}));
}

TEST(PhysicsWorldLife, ProvidedOnItsTreeAndObjectsOutliveItSafely) {
  SceneTree tree;
  EXPECT_EQ(tree.find<PhysicsWorld>(), nullptr);
  auto world = std::make_unique<PhysicsWorld>(tree);
  EXPECT_EQ(tree.find<PhysicsWorld>(), world.get());
  auto* body = tree.root().emplace_child<StaticBody3D>();
  body->emplace_child<CollisionShape3D>("Shape", std::make_shared<BoxShape3D>());
  EXPECT_EQ(body->world(), world.get());
  EXPECT_EQ(world->object_count(), 1u);
  world.reset();
  EXPECT_EQ(tree.find<PhysicsWorld>(), nullptr);
  EXPECT_EQ(body->world(), nullptr);
  tree.frame(1.0 / 60.0);  // the body lives on without a world
  body->queue_free();
  tree.frame(1.0 / 60.0);
}

}  // namespace
