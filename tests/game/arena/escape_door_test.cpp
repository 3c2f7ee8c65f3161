/*
 * Checks the escape door from its computed layout to a player walking out through it. The layout
 * tests call static functions with plain numbers, while the others build the Corridor with a door
 * and look at the resulting nodes, the physics world, the game state and the sounds recorded by a
 * null audio backend. Hits reach the door either by direct calls or through a ball in flight, and
 * they count until it shatters and the doorway opens.
 */
#include "game/arena/escape_door.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/area_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/player_world.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/services.hpp"
#include "support/temp_dir.hpp"
#include "support/expect_vec3.hpp"

using game::EscapeDoor;
using game::RoomBuilder;

using test_support::expect_vec3;

namespace {

// The Corridor's door level: services that play into a recording backend, the real
// content, physics, and a builder that built the room with its door.
struct DoorRoom : ::testing::Test {
  test_support::TempDir data;
  engine::SceneTree tree;
  engine::PhysicsWorld world{tree};
  engine::NullAudio audio;
  // DODGEROOM_ASSETS names the content folder; without it the path is relative to the working
  // directory.
  engine::Resources resources{std::filesystem::path(
      std::getenv("DODGEROOM_ASSETS") ? std::getenv("DODGEROOM_ASSETS") : "assets")};
  std::unique_ptr<game::Services> services;
  RoomBuilder* builder = nullptr;
  EscapeDoor* door = nullptr;

  DoorRoom() {
    tree.os().set_data_dir(data.path());
    tree.os().set_headless(false);
    // A fixed seed makes random draws from this source the same on each run.
    tree.os().seed(3);
    // The backend and the content are registered before the services and the builder are made, so
    // both are there to be found in the tree.
    tree.provide<engine::AudioBackend>(&audio);
    tree.provide<engine::Resources>(&resources);
    services = std::make_unique<game::Services>(tree);
    builder = tree.root().emplace_child<RoomBuilder>();
    builder->build(game::RoomPresets::get_preset("Corridor", "Medium"), true);
    door = builder->escape_door();
  }
  ~DoorRoom() override {
    // The tree holds plain pointers to the audio backend and the resources, which are destroyed
    // before it. The room and then the services are taken down here, while everything they may use
    // still exists.
    tree.root().remove_child(builder);
    services.reset();
  }
  int plays_of(const std::string& category) const {
    return static_cast<int>(std::count_if(
        audio.oneshot_plays.begin(), audio.oneshot_plays.end(),
        [&](const std::string& p) { return p.find("/" + category + "/") != std::string::npos; }));
  }
  std::vector<engine::MeshInstance3D*> cracks() const {
    std::vector<engine::MeshInstance3D*> out;
    for (size_t i = 0; i < door->child_count(); ++i)
      if (door->child(i)->name() == "Crack")
        out.push_back(static_cast<engine::MeshInstance3D*>(door->child(i)));
    return out;
  }
  engine::KinematicCollision3D hit_at(glm::vec3 world_point) {
    engine::KinematicCollision3D c;
    c.position = world_point;
    // Points from the far wall back into the room, as for a ball that struck the inner face.
    c.normal = {0, 0, -1};
    c.collider = door;
    return c;
  }
};

}  // namespace

TEST(ExitLayout, CorridorDoorSceneryStandsOutsideTheFarWall) {
  // The edge lies at z = 15 and is 12 long. The door is 1 thick and covers z = 14.5 to 15.5, the
  // floor ends at 15 and the platform runs from 15.5 to 25.5.
  const game::ExitLayout x = RoomBuilder::exit_layout({6, 15}, {-6, 15}, 5.0f, {0, 0});
  expect_vec3(x.outward, {0, 0, 1});
  expect_vec3(x.door_center, {0, 2.5f, 15});
  expect_vec3(x.door_size, {12, 5, 1});
  EXPECT_FLOAT_EQ(x.exit_sign_side, 2.0f);
  // The sill fills the doorway's floor between the room's floor and the platform.
  expect_vec3(x.sill_center, {0, -0.5f, 15.25f});
  expect_vec3(x.sill_size, {12, 1, 0.5f});
  expect_vec3(x.platform_center, {0, -0.5f, 20.5f});
  expect_vec3(x.platform_size, {12, 1, 10});
  expect_vec3(x.strip_center, {0, 0.03f, 17});
  // 0.9 of the door's width of 12; the trigger below takes 0.6 of it, 7.2.
  EXPECT_FLOAT_EQ(x.strip_size.x, 10.8f);
  expect_vec3(x.trophy_base, {0, 0, 18.5f});
  expect_vec3(x.sign_post_base, {0, 0, 20.5f});
  expect_vec3(x.trigger_center, {0, 2.5f, 17});
  expect_vec3(x.trigger_size, {7.2f, 5, 1.5f});
  // Along the edge, up, out: a mirror image for a counter-clockwise room.
  expect_vec3(x.outward_basis[0], {-1, 0, 0});
  expect_vec3(x.outward_basis[2], {0, 0, 1});
  EXPECT_LT(glm::determinant(x.outward_basis), 0.0f);
  // An edge whose own normal already points out keeps it.
  const game::ExitLayout cw = RoomBuilder::exit_layout({-6, 15}, {6, 15}, 5.0f, {0, 0});
  expect_vec3(cw.outward, {0, 0, 1});
}

TEST_F(DoorRoom, TheDoorAndItsSceneryReplaceTheFarWall) {
  ASSERT_NE(door, nullptr);
  // The door takes edge n / 2, here 4 / 2 = 2, so the wall with that number is not built.
  EXPECT_EQ(builder->get_node("Wall2"), nullptr);
  EXPECT_EQ(builder->get_node<EscapeDoor>("EscapeDoor"), door);
  expect_vec3(door->global_position(), {0, 2.5f, 15});
  EXPECT_EQ(door->collision_layer, 1u);
  EXPECT_EQ(door->collision_mask, 1u);
  EXPECT_EQ(door->half_extents, glm::vec2(6, 2.5f));
  auto* pane = door->get_node<engine::MeshInstance3D>("Mesh");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->active_material()->albedo_color, EscapeDoor::GLASS_COLOR);
  EXPECT_TRUE(pane->active_material()->is_transparent());
  auto* sign = door->get_node<engine::MeshInstance3D>("ExitSign");
  ASSERT_NE(sign, nullptr);
  EXPECT_NEAR(sign->get_aabb().size.x, 2.0f, 1e-4f);
  EXPECT_NE(sign->active_material()->albedo_texture, nullptr);
  // The door and the exit scenery keep their own looks when the room is skinned.
  builder->apply_room_skin("wood");
  EXPECT_EQ(pane->active_material()->albedo_texture, nullptr);

  auto* platform = builder->get_node<engine::StaticBody3D>("ExitPlatform");
  ASSERT_NE(platform, nullptr);
  expect_vec3(platform->global_position(), {0, -0.5f, 20.5f});
  EXPECT_EQ(platform->collision_layer, 1u);
  auto* trigger = builder->escape_exit_trigger();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->name(), "EscapeExitTrigger");
  expect_vec3(trigger->global_position(), {0, 2.5f, 17});
  // The trigger sits on a layer of its own, so the room queries with mask 1 pass through it; it
  // looks for bodies on layer 2.
  EXPECT_EQ(trigger->collision_layer, 16u);
  EXPECT_EQ(trigger->collision_mask, 2u);
  auto* bowl = builder->get_node<engine::MeshInstance3D>("TrophyBowl");
  ASSERT_NE(bowl, nullptr);
  expect_vec3(bowl->global_position(), {0, 0.675f, 18.5f});
  auto* winner = builder->get_node<engine::MeshInstance3D>("WinnerSign");
  ASSERT_NE(winner, nullptr);
  expect_vec3(winner->global_position(), {0, 1.4f, 20.5f});
  EXPECT_NEAR(winner->get_aabb().size.y, 0.48125f, 1e-5f);
  EXPECT_NE(winner->active_material()->albedo_texture, nullptr);

  // Solid to a ray from inside: it stops at the glass's inner face.
  world.sync();
  engine::QueryFilter room_only;
  room_only.mask = 1;
  auto hit = world.intersect_ray({0, 1, 0}, {0, 1, 40}, room_only);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, door);
  // The door's centre plane at 15 minus half its thickness.
  EXPECT_NEAR(hit->position.z, 14.5f, 1e-3f);
}

TEST_F(DoorRoom, EveryHitCountsCracksAndSoundsUntilTheDoorShatters) {
  const game::GameState& state = services->game_state;
  game::Ball ball;
  // True means that the door took the hit. It is hit here without a physics step, so only the
  // door's own response is tested.
  EXPECT_TRUE(door->on_ball_impact(ball, hit_at({1, 2, 14.5f})));
  EXPECT_TRUE(door->on_ball_impact(ball, hit_at({-2, 3, 14.5f})));
  EXPECT_EQ(state.door_hit_count, 2);
  EXPECT_EQ(plays_of("door_crack"), 2);
  const auto decals = cracks();
  ASSERT_EQ(decals.size(), 2u);
  // In the door's own frame, whose x runs along the edge from (6, 15) to (-6, 15).
  expect_vec3(decals[0]->position, {-1, -0.5f, 0}, 1e-3f);
  for (auto* decal : decals) {
    const float side = decal->get_aabb().size.x;
    EXPECT_GE(side, EscapeDoor::CRACK_MIN_SIZE);
    EXPECT_LE(side, EscapeDoor::CRACK_MAX_SIZE);
    EXPECT_TRUE(decal->active_material()->is_transparent());
  }
  // Cracks differ in size and place but share a single material.
  EXPECT_EQ(decals[0]->active_material(), decals[1]->active_material());

  door->shatter();
  EXPECT_TRUE(door->is_shattered());
  EXPECT_FALSE(door->is_visible_in_tree());
  EXPECT_TRUE(door->collision_shape->disabled());
  EXPECT_EQ(plays_of("door_shatter"), 1);
  // A shattered door refuses the hit: no count, no new decal. The old decals remain its children
  // and are hidden along with it.
  EXPECT_FALSE(door->on_ball_impact(ball, hit_at({0, 2, 14.5f})));
  EXPECT_EQ(state.door_hit_count, 2);
  EXPECT_EQ(cracks().size(), 2u);
  // The doorway is open: a ray runs out onto the platform and beyond.
  world.sync();
  engine::QueryFilter room_only;
  room_only.mask = 1;
  EXPECT_FALSE(world.intersect_ray({0, 1, 0}, {0, 1, 40}, room_only));
}

TEST(EscapeDoorCracks, CentresStayInsideTheMarginOnly) {
  const glm::vec2 half(6, 2.5f);
  // Each axis is clamped to 0.85 of its half extent, so 9 becomes 5.1 and -4 becomes -2.125. A
  // point inside is kept as it is, apart from its depth.
  expect_vec3(EscapeDoor::crack_center({9, -4, 0.5f}, half), {0.85f * 6, -0.85f * 2.5f, 0});
  expect_vec3(EscapeDoor::crack_center({-9, 4, -0.5f}, half), {-0.85f * 6, 0.85f * 2.5f, 0});
  expect_vec3(EscapeDoor::crack_center({1, 1, 0.5f}, half), {1, 1, 0});
}

TEST_F(DoorRoom, ABallFlyingIntoTheDoorCracksItAndMakesNoWallSound) {
  auto* ball = tree.root().add_child(game::ball_scene());
  auto* b = static_cast<game::Ball*>(ball);
  b->position = {0, 1.5f, 10};
  b->launch({0, 0, 1});
  // Stops at the first hit, so a later bounce cannot add to the counts; 60 frames bound the wait
  // if the ball never arrives.
  for (int i = 0; i < 60 && services->game_state.door_hit_count == 0; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(services->game_state.door_hit_count, 1);
  EXPECT_EQ(cracks().size(), 1u);
  EXPECT_EQ(plays_of("door_crack"), 1);
  EXPECT_EQ(plays_of("wall_hit"), 0);
  EXPECT_LT(b->travel_velocity.z, 0.0f);  // it bounced back into the room
  tree.root().remove_child(ball);
}

TEST(OpenDoorway, ABodyWalksOutOfItOnLevelGround) {
  // Without a camera rig "move_back" walks along +z: out through the Corridor's door.
  PlayerWorld world(false);
  // The room's own floor, not the fixture's wide one.
  world.scene->remove_child(world.scene->get_node("Floor"));
  auto* builder = world.scene->emplace_child<RoomBuilder>();
  builder->build(game::RoomPresets::get_preset("Corridor", "Medium"), true);
  builder->escape_door()->shatter();
  game::Player& player = *world.player;
  player.position = {0.0f, 1.0f, 12.0f};
  // Lets the player settle on the floor before the walk begins.
  world.frames(2);
  ASSERT_TRUE(player.is_on_floor());

  world.tree.input().action_press("move_back");
  float lowest = player.position.y;
  for (int i = 0; i < 180 && player.position.z < 19.0f; ++i) {
    world.frames(1);
    // The lowest height is kept over the whole walk, across the seams at z = 15 and 15.5, because
    // a dip there would be gone again by the end.
    lowest = std::min(lowest, player.position.y);
    EXPECT_TRUE(player.is_on_floor()) << "at z = " << player.position.z;
  }
  world.tree.input().action_release("move_back");
  EXPECT_GT(player.position.z, 19.0f);
  EXPECT_NEAR(lowest, 1.0f, 0.01f);
}

TEST_F(DoorRoom, ABuildWithoutADoorForgetsThePreviousOne) {
  builder->build(game::RoomPresets::get_preset("Corridor", "Medium"));
  EXPECT_EQ(builder->escape_door(), nullptr);
  EXPECT_EQ(builder->escape_exit_trigger(), nullptr);
  // The pointers above are cleared during the build, but the old nodes leave only when the frame
  // ends.
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(builder->get_node("EscapeDoor"), nullptr);
  EXPECT_EQ(builder->get_node("ExitPlatform"), nullptr);
  EXPECT_NE(builder->get_node("Wall2"), nullptr);
}
