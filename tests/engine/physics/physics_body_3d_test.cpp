#include "engine/physics/physics_body_3d.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

class MoveAndCollide : public PhysicsFixture {};

TEST_F(MoveAndCollide, StopsShortOfTheFirstContactAndReportsIt) {
  StaticBody3D* wall = add_box({5, 0, 0}, {1, 4, 4});  // face at x = 4.5
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  const auto c = ball->move_and_collide({10, 0, 0});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->collider, wall);
  EXPECT_NEAR(c->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(c->normal.y, 0.0f, 1e-3f);
  EXPECT_NEAR(c->position.x, 4.5f, 0.01f);
  EXPECT_NEAR(c->travel.x, 4.0f, 0.01f);
  EXPECT_LE(c->travel.x, 4.0f);
  EXPECT_NEAR(c->travel.x + c->remainder.x, 10.0f, 1e-4f);
  EXPECT_NEAR(ball->global_position().x, c->travel.x, 1e-5f);
  // From the contact, moving away is free; moving in again stops at once.
  EXPECT_FALSE(ball->move_and_collide({-1, 0, 0}, true));
  const auto again = ball->move_and_collide({1, 0, 0}, true);
  ASSERT_TRUE(again);
  EXPECT_NEAR(again->travel.x, 0.0f, 0.01f);
  EXPECT_NEAR(ball->global_position().x, c->travel.x, 1e-5f);  // test only: not moved
}

TEST_F(MoveAndCollide, FreeMotionIsMadeInFull) {
  add_box({5, 0, 0}, {1, 4, 4});
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  EXPECT_FALSE(ball->move_and_collide({0, 0, 3}));
  EXPECT_NEAR(ball->global_position().z, 3.0f, 1e-5f);
}

TEST_F(MoveAndCollide, MotionIsInWorldSpaceHoweverTheParentIsTurnedOrScaled) {
  Node3D* holder = tree.root().emplace_child<Node3D>("Holder");
  holder->position = {10, 0, 0};
  CharacterBody3D* ball =
      add_body<CharacterBody3D>({0, 0, 0}, std::make_shared<SphereShape3D>(0.5f), holder);
  const glm::quat quarter_turn = glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0));
  struct Case {
    glm::quat rotation;
    glm::vec3 scale;
  };
  const Case cases[] = {{glm::quat(1, 0, 0, 0), glm::vec3(1)},
                        {quarter_turn, glm::vec3(1)},
                        {glm::quat(1, 0, 0, 0), glm::vec3(2)},
                        {quarter_turn, glm::vec3(0.5f)},
                        {glm::quat(1, 0, 0, 0), glm::vec3(1)}};
  for (const Case& c : cases) {
    holder->rotation = c.rotation;
    holder->scale = c.scale;
    const glm::vec3 before = ball->global_position();
    EXPECT_FALSE(ball->move_and_collide({1, 0, 0}));
    EXPECT_FALSE(ball->move_and_collide({0, 0, 2}));
    const glm::vec3 moved = ball->global_position() - before;
    EXPECT_NEAR(moved.x, 1.0f, 1e-4f) << c.scale.x;
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << c.scale.x;
    EXPECT_NEAR(moved.z, 2.0f, 1e-4f) << c.scale.x;
    // The node's own position, in its parent's space, says the same.
    const glm::vec3 from_fields(holder->global_transform() * glm::vec4(ball->position, 1.0f));
    EXPECT_NEAR(glm::length(from_fields - ball->global_position()), 0.0f, 1e-4f) << c.scale.x;
  }
}

TEST_F(MoveAndCollide, LayersAndMasksChooseWhatBlocks) {
  StaticBody3D* wall = add_box({5, 0, 0}, {1, 4, 4});
  wall->collision_layer = 2;
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  ball->collision_mask = 1 | 4;
  EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true));
  ball->set_collision_mask_value(2, true);
  EXPECT_EQ(ball->collision_mask, 1u | 2u | 4u);
  EXPECT_TRUE(ball->move_and_collide({10, 0, 0}, true));
  // What the ball's own layer is does not matter to its move.
  ball->collision_layer = 0;
  EXPECT_TRUE(ball->move_and_collide({10, 0, 0}, true));
}

TEST_F(MoveAndCollide, DisabledShapesTakeNoPartAtOnce) {
  StaticBody3D* wall = add_box({5, 0, 0}, {1, 4, 4});
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  shape_of(wall)->set_disabled(true);
  EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true));
  shape_of(wall)->set_disabled(false);
  EXPECT_TRUE(ball->move_and_collide({10, 0, 0}, true));
  // A mover without an enabled shape passes through everything.
  shape_of(ball)->set_disabled(true);
  EXPECT_FALSE(ball->move_and_collide({10, 0, 0}));
  EXPECT_NEAR(ball->global_position().x, 10.0f, 1e-5f);
}

TEST_F(MoveAndCollide, ShapeChangesAndMovedBodiesAreSeen) {
  auto box = std::make_shared<BoxShape3D>(glm::vec3(1, 4, 4));
  StaticBody3D* wall = add_body<StaticBody3D>({5, 0, 0}, box);
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  box->set_size({3, 4, 4});  // face now at x = 3.5
  auto c = ball->move_and_collide({10, 0, 0}, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->travel.x, 3.0f, 0.01f);
  wall->position = {8, 0, 0};
  world.sync();
  c = ball->move_and_collide({10, 0, 0}, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->travel.x, 6.0f, 0.01f);
  // A shape node's own offset counts.
  shape_of(wall)->position = {-2, 0, 0};
  step();
  c = ball->move_and_collide({10, 0, 0}, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->travel.x, 4.0f, 0.01f);
  // And a shape's size changed long after the wall was built.
  box->set_size({5, 4, 4});  // face now at x = 3.5
  step();
  c = ball->move_and_collide({10, 0, 0}, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->travel.x, 3.0f, 0.01f);
  // Or another shape in its place.
  shape_of(wall)->set_shape(std::make_shared<BoxShape3D>(glm::vec3(1, 4, 4)));  // face at 5.5
  step();
  c = ball->move_and_collide({10, 0, 0}, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->travel.x, 5.0f, 0.01f);
  // Or the wall turned by its node: its shape, off its centre, turns out of the way.
  wall->rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));  // now at z = 2
  step();
  EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true));
}

TEST_F(MoveAndCollide, ABodyStartingInsideAnotherIsPushedOutFirst) {
  add_box({0, -0.5f, 0}, {20, 1, 20});  // floor top at y = 0
  CharacterBody3D* ball = add_ball({0, 0.3f, 0}, 0.5f);
  EXPECT_FALSE(ball->move_and_collide({1, 0, 0}));
  EXPECT_NEAR(ball->global_position().y, 0.5f, 0.01f);
  EXPECT_NEAR(ball->global_position().x, 1.0f, 1e-4f);

  ball->position = {0, 0.3f, 0};
  world.sync();
  const auto c = ball->move_and_collide({0, 0, 0}, false, true);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c->travel.y, 0.2f, 0.01f);
}

TEST_F(MoveAndCollide, TheOutwardPushNeverCarriesABodyThroughAnotherWall) {
  // A ball inside a thin pillar's neighbour: the push out of the box toward +x would
  // cross the thin wall right next to it.
  add_box({0, 0, 0}, {1, 4, 4});                          // x in [-0.5, 0.5]
  add_box({1.0f, 0, 0}, {0.02f, 4, 4});                   // thin wall at x = 1
  CharacterBody3D* ball = add_ball({0.45f, 0, 0}, 0.3f);  // overlaps the box by 0.35
  ball->move_and_collide({0, 0, 0});
  EXPECT_GT(ball->global_position().x, 0.45f);
  EXPECT_LT(ball->global_position().x + 0.3f, 1.0f);
}

// A fast sphere aimed at a thin wall from many angles, at its faces, edges and corners,
// never ends on the other side.
TEST_F(MoveAndCollide, FastSpheresNeverTunnelThroughThinWalls) {
  add_box({0, 0, 0}, {0.05f, 2, 2});  // a thin plate, x in [-0.025, 0.025]
  CharacterBody3D* ball = add_ball({-1, 0, 0}, 0.2f);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const float a = 0.37f * float(i);
    const glm::vec3 target(0.0f, 1.1f * std::sin(a),
                           1.1f * std::cos(a * 1.7f));  // past the rim too
    const glm::vec3 start =
        target + glm::vec3(-0.5f - 0.001f * float(i % 7), 0.3f * std::cos(a), 0.2f * std::sin(a));
    ball->position = start;
    world.sync();
    glm::vec3 dir = glm::normalize(target - start);
    for (int s = 0; s < 10; ++s) {
      const glm::vec3 before = ball->global_position();
      const auto c = ball->move_and_collide(dir * 0.4f);
      if (c) {
        ++hits;
        dir = dir - 2.0f * glm::dot(dir, c->normal) * c->normal;
      }
      const glm::vec3 after = ball->global_position();
      // Crossing the plate's plane is only allowed around it, never through it.
      if ((before.x < 0) != (after.x < 0)) {
        const float t = before.x / (before.x - after.x);
        const glm::vec3 cross = before + (after - before) * t;
        EXPECT_TRUE(std::abs(cross.y) > 1.0f + 0.19f || std::abs(cross.z) > 1.0f + 0.19f)
            << "through the plate at " << i << "/" << s;
      }
    }
  }
  EXPECT_GT(hits, 100);
}

// A closed room of thin walls laid out like the game's: every wall exactly as long as its
// edge, centred on it, so inner corners overlap and outer corners are notched. Spheres
// shot at its corners and edges from every side at the top speed stay inside.
TEST_F(MoveAndCollide, SpheresShotIntoCornersAndEdgesStayInAClosedRoom) {
  const float half = 2.0f, thick = 0.05f, r = 0.3f;
  add_box({0, 0, 0}, {2 * half, thick, 2 * half});
  add_box({0, 2 * half, 0}, {2 * half, thick, 2 * half});
  add_box({half, half, 0}, {thick, 2 * half, 2 * half});
  add_box({-half, half, 0}, {thick, 2 * half, 2 * half});
  add_box({0, half, half}, {2 * half, 2 * half, thick});
  add_box({0, half, -half}, {2 * half, 2 * half, thick});
  const float inner = half - thick / 2;
  CharacterBody3D* ball = add_ball({0, half, 0}, r);
  std::vector<glm::vec3> aims;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x || y || z) aims.push_back({float(x), float(y), float(z)});  // faces, edges, corners
  for (int i = 0; i < 40; ++i)
    aims.push_back({std::sin(1.3f * i), std::cos(0.7f * i), std::sin(2.9f * i + 1)});
  for (const glm::vec3& aim : aims) {
    ball->position = {0, half, 0};
    world.sync();
    glm::vec3 v = glm::normalize(aim) * 0.4f;
    for (int s = 0; s < 300; ++s) {
      if (const auto c = ball->move_and_collide(v))
        v = v - 2.0f * glm::dot(v, c->normal) * c->normal;
      const glm::vec3 p = ball->global_position() - glm::vec3(0, half, 0);
      const float reach = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
      ASSERT_LE(reach, inner - r + 0.001f)
          << "aim (" << aim.x << ", " << aim.y << ", " << aim.z << ") step " << s;
      ASSERT_NEAR(glm::length(v), 0.4f, 1e-4f);
    }
  }
}

// Spheres are kept apart from the other bodies; a sphere still meets every kind of body on
// its mask, and a body of any other kind meets spheres.
TEST_F(MoveAndCollide, ASphereFindsTheBodyInItsWayAmongFewOrManyAsTheyMoveAndGo) {
  // A few bodies are looked through one by one, many by Bullet's tree: both must answer alike.
  for (const int count : {8, 100}) {
    std::vector<StaticBody3D*> pillars;
    for (int i = 0; i < count; ++i) pillars.push_back(add_box({3, 0, 2.0f * i}, {1, 1, 1}));
    CharacterBody3D* ball = add_ball({0, 0, -4}, 0.4f);
    world.sync();
    EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true)) << count;
    // One pillar moved into the way from far off.
    StaticBody3D* mover = pillars[size_t(count / 2)];
    mover->position = {6, 0, -4};
    world.sync();
    auto hit = ball->move_and_collide({10, 0, 0}, true);
    ASSERT_TRUE(hit) << count;
    EXPECT_EQ(hit->collider, mover) << count;
    EXPECT_NEAR(hit->travel.x, 5.1f, 0.01f) << count;
    tree.root().remove_child(mover);
    EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true)) << count;
    for (StaticBody3D* p : pillars)
      if (p != mover) tree.root().remove_child(p);
    tree.root().remove_child(ball);
  }
}

TEST_F(MoveAndCollide, ASphereMeetsTheSpheresItGrazesAndNoneItClears) {
  // A sphere of 0.5 moves from the origin to x = 10 past a sphere of 0.5; they meet
  // wherever the centres come closer than 1.
  struct Case {
    glm::vec3 other;
    bool meets;
  };
  const Case cases[] = {
      {{3, 0.99f, 0}, true},   {{3, 1.01f, 0}, false},  {{3, 0, -0.99f}, true},
      {{10.9f, 0, 0}, true},   {{11.1f, 0, 0}, false},  {{10.5f, 0.8f, 0}, true},
      {{-1.05f, 0, 0}, false},  // behind, and left behind
  };
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  for (const Case& c : cases) {
    CharacterBody3D* other = add_ball(c.other, 0.5f);
    world.sync();
    const auto hit = ball->move_and_collide({10, 0, 0}, true);
    EXPECT_EQ(hit.has_value(), c.meets) << c.other.x << ", " << c.other.y << ", " << c.other.z;
    if (hit && c.meets) {
      EXPECT_EQ(hit->collider, other);
      const glm::vec2 side(c.other.y, c.other.z);
      const float contact_x = c.other.x - std::sqrt(1.0f - glm::dot(side, side));
      EXPECT_NEAR(hit->travel.x, contact_x, 0.01f) << c.other.x << ", " << c.other.y;
    }
    tree.root().remove_child(other);
  }
}

TEST_F(MoveAndCollide, ASphereMeetsEveryKindOfBodyOnItsMaskAndTheyMeetIt) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<Shape3D>> shapes;
    std::vector<glm::vec3> offsets;
    glm::quat rotation;
    float face;  // nearest x of the body, which stands at x = 3
  };
  const glm::quat upright(1, 0, 0, 0);
  const glm::quat turned = glm::angleAxis(0.7853982f, glm::vec3(0, 1, 0));
  const Case cases[] = {
      {"box", {std::make_shared<BoxShape3D>(glm::vec3(1, 4, 4))}, {{0, 0, 0}}, upright, 2.5f},
      {"turned box", {std::make_shared<BoxShape3D>(glm::vec3(1, 4, 1))}, {{0, 0, 0}}, turned,
       3.0f - std::sqrt(0.5f)},
      {"sphere", {std::make_shared<SphereShape3D>(0.5f)}, {{0, 0, 0}}, upright, 2.5f},
      {"capsule", {std::make_shared<CapsuleShape3D>(0.5f, 4.0f)}, {{0, 0, 0}}, upright, 2.5f},
      {"cylinder", {std::make_shared<CylinderShape3D>(0.5f, 4.0f)}, {{0, 0, 0}}, upright, 2.5f},
      {"two boxes",
       {std::make_shared<BoxShape3D>(glm::vec3(1, 1, 1)), std::make_shared<BoxShape3D>(glm::vec3(1, 1, 1))},
       {{0, 1, 0}, {-1, 0, 0}},
       upright,
       1.5f},
      {"sphere set off", {std::make_shared<SphereShape3D>(0.5f)}, {{-1, 0, 0}}, upright, 1.5f},
  };
  CharacterBody3D* ball = add_ball({0, 0, 0}, 0.5f);
  for (const Case& c : cases) {
    auto* body = tree.root().emplace_child<CharacterBody3D>(c.name);
    body->position = {3, 0, 0};
    body->rotation = c.rotation;
    for (size_t i = 0; i < c.shapes.size(); ++i)
      body->emplace_child<CollisionShape3D>("Shape" + std::to_string(i), c.shapes[i])->position =
          c.offsets[i];
    world.sync();
    auto hit = ball->move_and_collide({10, 0, 0}, true);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider, body) << c.name;
    EXPECT_NEAR(hit->travel.x, c.face - 0.5f, 0.01f) << c.name;
    // And the other way round: the body moving onto the ball.
    hit = body->move_and_collide({-10, 0, 0}, true);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider, ball) << c.name;
    EXPECT_NEAR(hit->travel.x, 0.5f - c.face, 0.01f) << c.name;
    body->collision_layer = 2;
    EXPECT_FALSE(ball->move_and_collide({10, 0, 0}, true)) << c.name;
    tree.root().remove_child(body);
  }
}

}  // namespace
