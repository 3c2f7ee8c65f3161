/*
 * Checks the physics world's ray, overlap and cast queries, its sphere motion test and its
 * lifetime against small scenes with answers known in advance. Bodies are placed through the
 * fixture, queried, then moved by their nodes and queried again after a step or a sync. The motion
 * test instead compares two ways of computing the same move, and the last test builds its own tree
 * so that it can destroy the world first.
 */
#include "engine/physics/physics_world.hpp"

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/area_3d.hpp"
#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

class Queries : public PhysicsFixture {};

TEST_F(Queries, RaysReportTheFirstSolidOnTheirMask) {
  StaticBody3D* near_wall = add_box({3, 0, 0}, {1, 2, 2});
  StaticBody3D* far_wall = add_box({6, 0, 0}, {1, 2, 2});
  add_body<Area3D>({1, 0, 0}, std::make_shared<BoxShape3D>(glm::vec3(1)));  // areas are not solid
  // The area spans x 0.5 to 1.5, in front of both walls, so it would be the hit if areas counted.
  // The near wall's face is at 3 - 0.5 = 2.5, a quarter of the ray's length of 10.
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
  // The layer is changed on the node with no step or sync before the next ray, so the filter must
  // see the new value at once.
  near_wall->collision_layer = 2;
  QueryFilter layer_two;
  layer_two.mask = 2;
  hit = world.intersect_ray({0, 0, 0}, {10, 0, 0}, layer_two);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near_wall);
  // The walls reach up to y = 1, so a ray at y = 5 passes over them.
  EXPECT_FALSE(world.intersect_ray({0, 5, 0}, {10, 5, 0}));
}

TEST_F(Queries, ShapeOverlapAndShapeCast) {
  StaticBody3D* wall = add_box({3, 0, 0}, {1, 2, 2});
  const SphereShape3D probe(0.5f);
  glm::mat4 at(1.0f);
  at[3] = glm::vec4(2.2f, 0, 0, 1);
  // The wall's face is at x = 2.5. The probe reaches 2.2 + 0.5 = 2.7 here, and only 1.8 + 0.5 =
  // 2.3 in the next check.
  EXPECT_EQ(world.intersect_shape(probe, at), (std::vector<CollisionObject3D*>{wall}));
  at[3] = glm::vec4(1.8f, 0, 0, 1);
  EXPECT_TRUE(world.intersect_shape(probe, at).empty());
  at[3] = glm::vec4(0, 0, 0, 1);
  const auto hit = world.cast_shape(probe, at, {4, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
  // The sphere touches when its centre is at 2.5 - 0.5 = 2, half of the motion of 4.
  EXPECT_NEAR(hit->fraction, 0.5f, 0.01f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST_F(Queries, CapsulesAndCylindersSpanTheirWholeHeight) {
  // The floor's top is at y = 0. Both shapes are 2 high, so they clear it with the centre at 1.01
  // and dip in at 0.99. If the capsule's caps came on top of its height, it would reach 1.4 below
  // its centre and fail the first check.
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
  // Both probes reach 0.5 along x and the ball begins at x = 2.5, so one set of numbers serves
  // both: 2.1 overlaps, 1.9 does not, and a cast of 4 from the origin touches at 2, fraction 0.5.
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
  // No frame is run here, so sync alone has to carry the node's new position into the world.
  world.sync();
  EXPECT_FALSE(world.intersect_ray({0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(world.intersect_ray({0, 0, 0}, {0, 0, 10}));
}

TEST_F(Queries, AStepFindsEveryObjectWhereItsNodeIsUnderWhicheverParent) {
  // Siblings come one after another, and a parent is checked once for them: objects of
  // other parents in between, and deeper ones, must still be found where they went. The
  // last object's parent is the first's, so a parent's check kept from the step before shows.
  Node3D* left = tree.root().emplace_child<Node3D>("Left");
  Node3D* right = tree.root().emplace_child<Node3D>("Right");
  Node3D* inner = left->emplace_child<Node3D>("Inner");
  std::vector<CharacterBody3D*> balls;
  for (int i = 0; i < 12; ++i) {
    Node3D* parents[] = {left, right, inner};
    // The index gives left, right, right, inner, inner, left, then the same six again: neighbours
    // often share a parent, and the list ends on left, where it began. Balls are 2 apart in z with
    // radius 0.5, so a probe at one centre can't touch another.
    balls.push_back(add_body<CharacterBody3D>({0, 0, 2.0f * i},
                                              std::make_shared<SphereShape3D>(0.5f), parents[(i + 1) / 2 % 3]));
  }
  step();
  const auto found_at_their_nodes = [&] {
    const SphereShape3D probe(0.1f);
    for (CharacterBody3D* ball : balls) {
      glm::mat4 at(1.0f);
      at[3] = glm::vec4(ball->global_position(), 1.0f);
      EXPECT_EQ(world.intersect_shape(probe, at), (std::vector<CollisionObject3D*>{ball}))
          << ball->parent()->name() << " " << ball->position.z;
    }
  };
  found_at_their_nodes();
  // Only the parents move; each ball's own position stays as it was. Inner is a child of left, so
  // its balls must follow through two levels.
  left->position = {5, 0, 0};
  right->position = {-5, 0, 0};
  step();
  found_at_their_nodes();
  inner->position = {0, 3, 0};
  world.sync();
  found_at_their_nodes();
}

TEST_F(Queries, AFreeSphereMovesAsTheGeneralWayWouldMoveIt) {
  // A walled box of a room full of spheres; a sphere moved from random places in random
  // directions, far enough to meet walls and spheres.
  for (const glm::vec3& wall : {glm::vec3(-6, 0, 0), glm::vec3(6, 0, 0), glm::vec3(0, -6, 0),
                                glm::vec3(0, 6, 0), glm::vec3(0, 0, -6), glm::vec3(0, 0, 6)})
    add_box(wall, glm::vec3(12.2f) - glm::abs(wall) * 2.0f);
  // The walls above are 0.2 thick (12.2 - 2 * 6) with inner faces at 5.9. A sphere placed within 5
  // on each axis reaches 5.3 at most, so it starts clear of them. The fixed seed repeats the same
  // trials on every run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> inside(-5.0f, 5.0f), unit(-1.0f, 1.0f);
  std::vector<CharacterBody3D*> others;
  for (int i = 0; i < 60; ++i) others.push_back(add_ball({inside(rng), inside(rng), inside(rng)}, 0.3f));
  CharacterBody3D* mover = add_ball({0, 0, 0}, 0.3f);
  world.sync();
  int free = 0, met_spheres = 0, met_walls = 0;
  for (int trial = 0; trial < 400; ++trial) {
    mover->position = {inside(rng), inside(rng), inside(rng)};
    const glm::vec3 motion = glm::vec3(unit(rng), unit(rng), unit(rng)) * 3.0f;
    glm::vec3 travel(0.0f);
    std::optional<KinematicCollision3D> collision;
    // A false return means the free way declines this start, so there is nothing to compare.
    if (!world.test_free_motion(*mover, motion, travel, collision)) continue;
    ++free;
    // Both ways start from the same mover position. Where the free way accepts, the general one
    // must have recovered from nothing, and the results are compared for exact equality, without a
    // tolerance.
    const PhysicsWorld::MotionResult general = world.test_general_motion(*mover, motion, false);
    EXPECT_TRUE(general.recovered.empty()) << trial;
    EXPECT_EQ(travel, general.travel) << trial;
    ASSERT_EQ(collision.has_value(), general.collision.has_value()) << trial;
    if (!collision) continue;
    EXPECT_EQ(collision->collider, general.collision->collider) << trial;
    EXPECT_EQ(collision->normal, general.collision->normal) << trial;
    EXPECT_EQ(collision->position, general.collision->position) << trial;
    EXPECT_EQ(collision->remainder, general.collision->remainder) << trial;
    (dynamic_cast<CharacterBody3D*>(collision->collider) ? met_spheres : met_walls) += 1;
  }
  // Most places are free, and the moves meet both kinds.
  EXPECT_GT(free, 300);
  // Without these minimums the test could pass with nearly every trial skipped or no contact met.
  EXPECT_GT(met_spheres, 20);
  EXPECT_GT(met_walls, 20);
  // A sphere that overlaps another is left to the general way.
  mover->position = others[0]->position + glm::vec3(0.2f, 0, 0);
  // The centres are now 0.2 apart, less than the 0.6 of both radii together.
  glm::vec3 travel(0.0f);
  std::optional<KinematicCollision3D> collision;
  EXPECT_FALSE(world.test_free_motion(*mover, {1, 0, 0}, travel, collision));
}

// A world can be found on its tree from construction until destruction, and a body that was in it
// must then report no world.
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
  // Frees the body after its world has gone. Nothing is checked afterwards: getting through the
  // frame is the test.
  body->queue_free();
  tree.frame(1.0 / 60.0);
}

}  // namespace
