/*
 * Checks how a footprint of (x, z) corners becomes a room. The first tests call the static
 * geometry functions, which need no tree; the later ones build presets into a tree with a physics
 * world and compare nodes, colliders and materials with tables and hand-worked numbers. Rebuilding
 * inside a tree drops the old pieces only at the end of the frame, so tests that look at names,
 * counts or rays after a second build step one frame first. The materials belong to the builder
 * and outlast every room, which is how a skin carries over to the next build.
 */
#include "game/arena/room_builder.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/escape_door.hpp"
#include "game/arena/room_presets.hpp"
#include "game/skins/room_skins.hpp"
#include "support/temp_dir.hpp"
#include "support/expect_vec3.hpp"

using game::RoomBuilder;
using game::RoomLayout;

using test_support::expect_vec3;

namespace {

// The corners run counter-clockwise when x is drawn to the right and z upward.
const std::vector<glm::vec2> SQUARE{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};

}  // namespace

TEST(RoomBuilderGeometry, AverageEdgeLengthCountsEveryEdge) {
  EXPECT_DOUBLE_EQ(RoomBuilder::average_edge_length(SQUARE), 20.0);
  // The closing edge from the last corner back to the first counts too: (10 + 5 + 11.18) / 3 is
  // about 8.73.
  EXPECT_NEAR(RoomBuilder::average_edge_length({{0, 0}, {10, 0}, {10, 5}}),
              (10.0 + 5.0 + std::sqrt(125.0)) / 3.0, 1e-5);
  // Without edges there is nothing to average; the answer is 1 instead of a division by zero.
  EXPECT_EQ(RoomBuilder::average_edge_length({}), 1.0);
  // A repeated vertex is a zero-length edge that still counts.
  EXPECT_NEAR(RoomBuilder::average_edge_length({{0, 0}, {4, 0}, {4, 0}, {4, 3}}),
              (4.0 + 0.0 + 3.0 + 5.0) / 4.0, 1e-6);
}

TEST(RoomBuilderGeometry, WallBasisIsAProperRotationAlongTheEdge) {
  // The columns are the edge's direction, up, and their cross product. Here (0, 0, 1) x (0, 1, 0)
  // gives (-1, 0, 0), which points inward because the corners run counter-clockwise.
  const glm::mat3 b = RoomBuilder::wall_basis({10, -10}, {10, 10});
  expect_vec3(b[0], {0, 0, 1});
  expect_vec3(b[1], {0, 1, 0});
  expect_vec3(b[2], {-1, 0, 0});  // into the square
  EXPECT_NEAR(glm::determinant(b), 1.0f, 1e-5f);
  // A slanted edge of the octagon, whose direction has to be normalised: unscaled, it is about
  // 8.42 long.
  const glm::mat3 diag = RoomBuilder::wall_basis({10.163f, 4.21f}, {4.21f, 10.163f});
  EXPECT_NEAR(glm::determinant(diag), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(diag[0]), 1.0f, 1e-6f);
}

TEST(RoomBuilderGeometry, SpawnerNormalIsTurnedTowardTheCentre) {
  // Clockwise edge: edge x up points out of the room and must be flipped.
  const auto flipped = RoomBuilder::spawner_placement({10, -10}, {-10, -10}, {0, 0});
  expect_vec3(flipped.position, {0, 2.2f, -9.1f});
  // Unlike a wall's basis, the second column is the firing direction and the third is up.
  expect_vec3(flipped.basis[1], {0, 0, 1});
  expect_vec3(flipped.basis[0], {-1, 0, 0});
  expect_vec3(flipped.basis[2], {0, 1, 0});
  // A centre on the edge line keeps the unflipped normal.
  const auto on_line = RoomBuilder::spawner_placement({-1, 0}, {1, 0}, {5, 0});
  expect_vec3(on_line.basis[1], {0, 0, 1});
}

TEST(RoomBuilderGeometry, DegenerateEdgesGetNoWallAndLeaveANumberingGap) {
  // Edge 2, between the third and fourth corners, is only 0.0005 long. Walls are named after their
  // edge, so the ones behind it keep their numbers and "Wall2" is missing.
  const std::vector<glm::vec2> plan{{-5, -5}, {5, -5}, {5, 5}, {5, 5.0005f}, {-5, 5}};
  const RoomLayout l = RoomBuilder::layout(plan, 4.0f, false);
  std::vector<std::string> names;
  for (auto& w : l.walls) names.push_back(w.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Wall0", "Wall1", "Wall3", "Wall4"}));
  // The door edge n / 2 = 2 is degenerate: neither wall nor door.
  const RoomLayout with_door = RoomBuilder::layout(plan, 4.0f, true);
  EXPECT_FALSE(with_door.door.has_value());
  EXPECT_EQ(with_door.walls.size(), 4u);
}

TEST(RoomBuilderGeometry, UnusableFootprintsBuildNoSpawner) {
  EXPECT_FALSE(RoomBuilder::layout({}, 5.0f, false).spawner.has_value());
  EXPECT_FALSE(RoomBuilder::layout({{1, 1}}, 5.0f, false).spawner.has_value());
  // The first edge has no length. The spawner belongs to edge 0 and does not move on to another
  // edge, though the other two are usable.
  EXPECT_FALSE(RoomBuilder::layout({{1, 1}, {1, 1}, {3, 4}}, 5.0f, false).spawner.has_value());
  const RoomLayout empty = RoomBuilder::layout({}, 5.0f, false);
  EXPECT_TRUE(empty.walls.empty());
  // The slab keeps its thickness of 1 even when the footprint has no area.
  expect_vec3(empty.floor.size, {0, 1, 0});
}

TEST(RoomBuilderGeometry, OffCentreFootprintCentresFloorAndCeiling) {
  const RoomLayout l = RoomBuilder::layout({{2, 1}, {8, 1}, {8, 5}, {2, 5}}, 3.0f, false);
  // The middle of the bounding box: x from 2 to 8 gives 5, z from 1 to 5 gives 3.
  EXPECT_EQ(l.room_center, glm::vec2(5, 3));
  // The slabs are 1 thick and lie outside the room, so the floor's top is at y = 0 and the
  // ceiling's underside at the height, 3.
  expect_vec3(l.floor.center, {5, -0.5f, 3});
  expect_vec3(l.ceiling.center, {5, 3.5f, 3});
  expect_vec3(l.floor.size, {6, 1, 4});
  expect_vec3(l.floor_uv_scale, {6, 1, 4});
  // Walls share one scale, so its width is the average edge, (6 + 4 + 6 + 4) / 4 = 5.
  expect_vec3(l.wall_uv_scale, {5, 3, 1});
  expect_vec3(l.spawner->position, {5, 2.2f, 1.9f});
}

// ---- The built room, in a tree with a physics world ----

namespace {

using engine::StaticBody3D;

// One row of expectations. The extent and the ring's place are given at Medium and scaled by the
// test, while the facing is the same at each size.
struct ShapeCase {
  const char* shape;
  const char* size;
  float scale;
  size_t edges;
  glm::vec2 extent;          // bounding box W and D at Medium
  glm::vec3 spawner_medium;  // the ring's centre at Medium
  glm::vec3 facing;
};

constexpr float R = 0.70710678f;
// The spawner stands 0.9 m in from edge 0, 2.2 m up, whatever the size.
glm::vec3 spawner_at(const ShapeCase& c) {
  if (c.edges == 8) {
    // The midpoint of edge 0 has equal x and z, (10.163 + 4.21) / 2 = 7.1865. Going 0.9 in along
    // the diagonal takes 0.636 off both, which gives 6.5501 at Medium.
    const float mid = (10.163f + 4.21f) / 2 * c.scale;
    return {mid - 0.9f * R, 2.2f, mid - 0.9f * R};
  }
  // The fixed 0.9 is taken off before scaling and put back afterwards. Classic at Small: (-9.1 -
  // 0.9) * 0.7 + 0.9 = -6.1.
  return {0.0f, 2.2f, (c.spawner_medium.z - 0.9f) * c.scale + 0.9f};
}

std::vector<ShapeCase> all_cases() {
  struct Shape {
    const char* name;
    size_t edges;
    glm::vec2 extent;
    glm::vec3 spawner;
    glm::vec3 facing;
  };
  const Shape shapes[] = {
      {"Classic", 4, {20, 20}, {0, 2.2f, -9.1f}, {0, 0, 1}},
      {"Corridor", 4, {12, 30}, {0, 2.2f, -14.1f}, {0, 0, 1}},
      {"Octagon", 8, {20.326f, 20.326f}, {6.5501f, 2.2f, 6.5501f}, {-R, 0, -R}},
  };
  const std::pair<const char*, float> sizes[] = {
      {"Small", 0.7f}, {"Medium", 1.0f}, {"Large", 1.3f}, {"Huge", 1.6f}};
  std::vector<ShapeCase> out;
  // Three shapes in four sizes make twelve cases.
  for (const auto& s : shapes)
    for (const auto& [size, scale] : sizes)
      out.push_back({s.name, size, scale, s.edges, s.extent, s.spawner, s.facing});
  return out;
}

struct BuiltRoom : ::testing::Test {
  engine::SceneTree tree;
  // The world and then the builder are made from the tree, so the order of these members matters.
  engine::PhysicsWorld world{tree};
  RoomBuilder* builder = tree.root().emplace_child<RoomBuilder>();

  std::vector<std::string> child_names() const {
    std::vector<std::string> names;
    // Names come in child order, so comparing the lists also checks the order in which the pieces
    // are built.
    for (size_t i = 0; i < builder->child_count(); ++i) names.push_back(builder->child(i)->name());
    return names;
  }
  // The distance from `from` along `dir` to the first solid of the room.
  float distance_to_solid(glm::vec3 from, glm::vec3 dir) {
    // Needed because a test may cast a ray right after a build, before any frame has run.
    world.sync();
    engine::QueryFilter room_only;
    room_only.mask = RoomBuilder::ROOM_LAYER;
    const auto hit = world.intersect_ray(from, from + dir * 100.0f, room_only);
    // The ray is 100 long when dir has unit length, so the fraction times 100 is the distance. A
    // miss gives -1, which no real distance can equal.
    return hit ? hit->fraction * 100.0f : -1.0f;
  }
};

// The box a piece holds, checked for both its collision shape and its mesh.
glm::vec3 piece_size(StaticBody3D* body) {
  auto* shape = body->get_node<engine::CollisionShape3D>("CollisionShape3D");
  auto* mesh = body->get_node<engine::MeshInstance3D>("Mesh");
  // A missing part gives a size that no piece can have, so the caller's comparison fails instead
  // of the test crashing.
  if (!shape || !mesh) return glm::vec3(-1.0f);
  auto box = std::dynamic_pointer_cast<engine::BoxShape3D>(shape->shape());
  if (!box) return glm::vec3(-1.0f);
  const glm::vec3 mesh_size = mesh->get_aabb().size;
  // What is drawn and what is collided with must have the same size, or balls would bounce off
  // thin air.
  EXPECT_NEAR(glm::distance(mesh_size, box->size()), 0.0f, 1e-3f) << body->name();
  return box->size();
}

}  // namespace

TEST_F(BuiltRoom, EveryShapeAndSizeBuildsItsPiecesWhereTheTablesSay) {
  for (const ShapeCase& c : all_cases()) {
    SCOPED_TRACE(std::string(c.shape) + " " + c.size);
    const game::RoomPreset preset = game::RoomPresets::get_preset(c.shape, c.size);
    builder->build(preset);
    // All cases share one builder, so the previous room has to be gone before the names are
    // compared.
    tree.frame(1.0 / 60.0);
    const float h = 5.0f * c.scale;
    const glm::vec2 extent = c.extent * c.scale;

    std::vector<std::string> want{"Floor", "Ceiling"};
    for (size_t i = 0; i < c.edges; ++i) want.push_back("Wall" + std::to_string(i));
    want.push_back("BallSpawner");
    EXPECT_EQ(child_names(), want);
    EXPECT_EQ(builder->room_center(), glm::vec2(0.0f));

    auto* floor = builder->get_node<StaticBody3D>("Floor");
    auto* ceiling = builder->get_node<StaticBody3D>("Ceiling");
    ASSERT_TRUE(floor && ceiling);
    expect_vec3(piece_size(floor), {extent.x, 1, extent.y}, 2e-3f);
    expect_vec3(piece_size(ceiling), {extent.x, 1, extent.y}, 2e-3f);
    expect_vec3(floor->position, {0, -0.5f, 0});
    expect_vec3(ceiling->position, {0, h + 0.5f, 0});

    for (size_t i = 0; i < c.edges; ++i) {
      auto* wall = builder->get_node<StaticBody3D>("Wall" + std::to_string(i));
      ASSERT_NE(wall, nullptr);
      const glm::vec2 a = preset.footprint[i], b = preset.footprint[(i + 1) % c.edges];
      const glm::vec2 mid = (a + b) * 0.5f;
      expect_vec3(piece_size(wall), {glm::distance(a, b), h, 1.0f});
      // The wall is centred on its edge and 1 thick, so its inner face stands 0.5 inside the
      // footprint.
      expect_vec3(wall->position, {mid.x, h / 2, mid.y});
      expect_vec3(wall->right(), glm::normalize(glm::vec3(b.x - a.x, 0, b.y - a.y)));
      expect_vec3(wall->up(), {0, 1, 0});
      // Local z faces the room's centre.
      EXPECT_GT(glm::dot(wall->rotation * glm::vec3(0, 0, 1), -glm::vec3(mid.x, 0, mid.y)), 0.0f);
      EXPECT_EQ(wall->collision_layer, 1u);
      EXPECT_EQ(wall->collision_mask, 1u);
    }
    EXPECT_EQ(floor->collision_layer, 1u);
    EXPECT_EQ(ceiling->collision_mask, 1u);

    game::BallSpawner* spawner = builder->ball_spawner();
    ASSERT_NE(spawner, nullptr);
    expect_vec3(spawner->global_position(), spawner_at(c), 2e-4f);
    // At Medium the place is also compared with the table's own number, which does not pass
    // through the scaling formula.
    if (std::string(c.size) == "Medium") expect_vec3(spawner->global_position(), c.spawner_medium);
    expect_vec3(spawner->facing(), c.facing);
    EXPECT_EQ(spawner->emission_color(), game::BallSpawner::DORMANT_COLOR);
  }
}

TEST_F(BuiltRoom, CollidersStandWhereTheRoomIsDrawn) {
  builder->build(game::RoomPresets::get_preset("Octagon", "Large"));
  // The Medium height of 5 times 1.3.
  const float h = 6.5f;
  EXPECT_NEAR(distance_to_solid({0, 1, 0}, {0, -1, 0}), 1.0f, 1e-3f);
  EXPECT_NEAR(distance_to_solid({0, 1, 0}, {0, 1, 0}), h - 1.0f, 1e-3f);
  // The flat side facing +x lies 10.163 x 1.3 out; its inner face half a wall nearer.
  EXPECT_NEAR(distance_to_solid({0, 1, 0}, {1, 0, 0}), 10.163f * 1.3f - 0.5f, 1e-3f);
  // A diagonal side: its line is the apothem 11 cos(22.5 deg) x 1.3 from the centre.
  EXPECT_NEAR(distance_to_solid({0, 1, 0}, {R, 0, -R}), 10.163f * 1.3f - 0.5f, 5e-3f);
  // The ring has no collision: a ray through it reaches the wall behind.
  builder->build(game::RoomPresets::get_preset("Classic", "Medium"));
  // The octagon built before must leave first, or the ray could stop at one of its walls.
  tree.frame(1.0 / 60.0);
  // The ring hangs at z = -9.1, right on the ray's path. The wall's inner face behind it is at 10
  // - 0.5 = 9.5.
  EXPECT_NEAR(distance_to_solid({0, 2.2f, 0}, {0, 0, -1}), 9.5f, 1e-3f);
}

TEST_F(BuiltRoom, DoorEdgeTakesAWallsPlace) {
  builder->build(game::RoomPresets::get_preset("Octagon", "Medium"), true);
  tree.frame(1.0 / 60.0);
  // Edge 4 of 8 gets the door. The exit pieces stand between Wall3 and Wall5 because the edges are
  // built in turn, and the walls after the door keep their edge numbers.
  EXPECT_EQ(child_names(), (std::vector<std::string>{
                               "Floor",        "Ceiling",        "Wall0",      "Wall1",
                               "Wall2",        "Wall3",          "EscapeDoor", "DoorSill",
                               "ExitPlatform", "FinishStrip",    "TrophyBase", "TrophyStem",
                               "TrophyBowl",   "WinnerSignPost", "WinnerSign", "EscapeExitTrigger",
                               "Wall5",        "Wall6",          "Wall7",      "BallSpawner"}));
  ASSERT_NE(builder->escape_door(), nullptr);
  expect_vec3(builder->escape_door()->global_position(),
              {(-10.163f - 4.21f) / 2, 2.5f, (-4.21f - 10.163f) / 2});
  ASSERT_TRUE(builder->door_edge().has_value());
  EXPECT_EQ(builder->door_edge()->index, 4);
  EXPECT_EQ(builder->door_edge()->start, glm::vec2(-10.163f, -4.21f));
  EXPECT_EQ(builder->door_edge()->end, glm::vec2(-4.21f, -10.163f));

  builder->build(game::RoomPresets::get_preset("Corridor", "Medium"), true);
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(builder->get_node("Wall2"), nullptr);
  EXPECT_EQ(builder->door_edge()->start, glm::vec2(6, 15));
  EXPECT_EQ(builder->door_edge()->end, glm::vec2(-6, 15));
  builder->build(game::RoomPresets::get_preset("Corridor", "Medium"));
  // Read without stepping a frame: the stored edge is dropped by the build itself.
  EXPECT_FALSE(builder->door_edge().has_value());
}

TEST_F(BuiltRoom, RebuildingReplacesThePiecesAtTheEndOfTheFrame) {
  builder->build(game::RoomPresets::get_preset("Classic", "Medium"));
  tree.frame(1.0 / 60.0);
  game::BallSpawner* first_spawner = builder->ball_spawner();
  // Tells later whether the node still exists, without touching a pointer that may dangle by then.
  const auto first_spawner_life = first_spawner->life();
  const size_t objects_before = world.object_count();
  // Floor, ceiling and four walls. The spawner is the seventh child but has no body in the physics
  // world.
  EXPECT_EQ(objects_before, 6u);

  builder->build(game::RoomPresets::get_preset("Corridor", "Small"));
  // Until the frame ends the old pieces stand beside the new ones.
  EXPECT_EQ(builder->child_count(), 14u);
  // The builder already hands out the new spawner while the old one is still alive, so code must
  // ask for it again after each build.
  EXPECT_NE(builder->ball_spawner(), first_spawner);
  EXPECT_FALSE(first_spawner_life.expired());
  tree.frame(1.0 / 60.0);
  EXPECT_TRUE(first_spawner_life.expired());
  EXPECT_EQ(builder->child_count(), 7u);
  EXPECT_EQ(world.object_count(), 6u);
  auto* floor = builder->get_node<StaticBody3D>("Floor");
  expect_vec3(piece_size(floor), {12 * 0.7f, 1, 30 * 0.7f});
  // The scaled edge is at -10.5, and the offset of 0.9 does not scale: -9.6.
  expect_vec3(builder->ball_spawner()->global_position(), {0, 2.2f, -15 * 0.7f + 0.9f});
  EXPECT_NEAR(distance_to_solid({0, 1, 0}, {1, 0, 0}), 6 * 0.7f - 0.5f, 1e-3f);
}

TEST(RoomBuilderOutsideATree, RebuildingDropsTheOldPiecesAtOnce) {
  RoomBuilder builder;
  builder.build(game::RoomPresets::get_preset("Octagon"));
  builder.build(game::RoomPresets::get_preset("Classic"));
  // Without a tree there is no end of frame to wait for, so the octagon's pieces are gone already
  // and only the classic room's seven remain.
  EXPECT_EQ(builder.child_count(), 7u);
  EXPECT_NE(builder.ball_spawner(), nullptr);
}

TEST_F(BuiltRoom, TextureScalesFollowTheRoom) {
  struct Case {
    const char* shape;
    const char* size;
    glm::vec3 floor, wall;
  };
  // Four sides of 8.42 and four diagonals of about 8.419, averaged because walls share one
  // material and so one scale.
  const float octagon_edge = (4 * 8.42f + 4 * std::hypot(10.163f - 4.21f, 10.163f - 4.21f)) / 8;
  const Case cases[] = {
      {"Classic", "Medium", {20, 1, 20}, {20, 5, 1}},
      {"Classic", "Huge", {32, 1, 32}, {32, 8, 1}},
      {"Corridor", "Medium", {12, 1, 30}, {21, 5, 1}},
      {"Octagon", "Small", {20.326f * 0.7f, 1, 20.326f * 0.7f}, {octagon_edge * 0.7f, 3.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + c.size);
    builder->build(game::RoomPresets::get_preset(c.shape, c.size));
    expect_vec3(builder->floor_material()->uv_scale, c.floor, 2e-3f);
    // Floor and ceiling have the same extent, so one column of the table serves both.
    expect_vec3(builder->ceiling_material()->uv_scale, c.floor, 2e-3f);
    expect_vec3(builder->wall_material()->uv_scale, c.wall, 2e-3f);
  }
}

TEST_F(BuiltRoom, PiecesShareTheThreeMaterialsAcrossBuilds) {
  // Taken before the first build: the materials exist without a room, and each build must reuse
  // this one.
  const auto floor_material = builder->floor_material();
  for (const char* shape : {"Classic", "Octagon"}) {
    builder->build(game::RoomPresets::get_preset(shape));
    tree.frame(1.0 / 60.0);
    auto material_of = [&](const std::string& piece) {
      return builder->get_node<engine::MeshInstance3D>(piece + "/Mesh")->material_override;
    };
    EXPECT_EQ(material_of("Floor"), floor_material);
    EXPECT_EQ(material_of("Ceiling"), builder->ceiling_material());
    // The first and last wall of the classic room stand for all of them.
    EXPECT_EQ(material_of("Wall0"), builder->wall_material());
    EXPECT_EQ(material_of("Wall3"), builder->wall_material());
    // The ceiling would otherwise shade the whole room from the sun above it.
    EXPECT_FALSE(builder->get_node<engine::MeshInstance3D>("Ceiling/Mesh")->cast_shadow);
    EXPECT_TRUE(builder->get_node<engine::MeshInstance3D>("Wall0/Mesh")->cast_shadow);
  }
  EXPECT_EQ(builder->floor_material()->albedo_color, RoomBuilder::FLOOR_COLOR);
  EXPECT_EQ(builder->ceiling_material()->albedo_color, RoomBuilder::CEILING_COLOR);
  EXPECT_EQ(builder->wall_material()->albedo_color, RoomBuilder::WALL_COLOR);
}

TEST_F(BuiltRoom, SkinsDressTheStandingRoomAndLaterBuilds) {
  test_support::TempDir dir;
  auto picture = [&](const std::string& relative) {
    const auto file = dir.write(relative);
    // One opaque pixel is enough, as only the presence and the file name of a texture are checked.
    const uint8_t px[4] = {200, 100, 50, 255};
    ASSERT_NE(stbi_write_png(file.c_str(), 1, 1, 4, px, 4), 0);
  };
  for (const char* stem : {"floor_albedo", "ceiling_albedo", "wall_albedo"})
    picture(std::string("skins/rooms/full/") + stem + ".png");
  // This skin has no ceiling or wall picture, which tests what becomes of the ones left by another
  // skin.
  picture("skins/rooms/floor_only/floor_albedo.png");
  engine::Resources resources(dir.path());
  tree.provide<engine::Resources>(&resources);

  builder->build(game::RoomPresets::get_preset("Classic"));
  builder->apply_room_skin("full");
  const auto& floor = builder->floor_material()->albedo_texture;
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->path().filename(), "floor_albedo.png");
  EXPECT_EQ(builder->ceiling_material()->albedo_texture->path().filename(), "ceiling_albedo.png");
  EXPECT_EQ(builder->wall_material()->albedo_texture->path().filename(), "wall_albedo.png");
  // A texture is added to the material, and the wall's base colour stays.
  EXPECT_EQ(builder->wall_material()->albedo_color, RoomBuilder::WALL_COLOR);

  builder->build(game::RoomPresets::get_preset("Corridor"));
  tree.frame(1.0 / 60.0);
  auto* wall = builder->get_node<engine::MeshInstance3D>("Wall1/Mesh");
  // Nothing applied the skin again; the new wall wears it through the shared material.
  EXPECT_EQ(wall->active_material()->albedo_texture, builder->wall_material()->albedo_texture);

  builder->apply_room_skin("floor_only");
  EXPECT_NE(builder->floor_material()->albedo_texture, nullptr);
  // Applying a skin replaces all three textures, so a picture that the new skin lacks is cleared
  // and does not linger from "full".
  EXPECT_EQ(builder->ceiling_material()->albedo_texture, nullptr);
  EXPECT_EQ(builder->wall_material()->albedo_texture, nullptr);

  for (const char* plain : {"none", "no_such_skin"}) {
    // Dressed again each time, so that there is something to clear. An unknown name acts like
    // "none".
    builder->apply_room_skin("full");
    builder->apply_room_skin(plain);
    EXPECT_EQ(builder->floor_material()->albedo_texture, nullptr) << plain;
    EXPECT_EQ(builder->ceiling_material()->albedo_texture, nullptr) << plain;
    EXPECT_EQ(builder->wall_material()->albedo_texture, nullptr) << plain;
  }
  // The tree is a member of the fixture and outlives the local resources, so its pointer is
  // withdrawn before they are destroyed.
  tree.provide<engine::Resources>(nullptr);
}

TEST_F(BuiltRoom, EveryShippedRoomSkinGivesAllThreeTextures) {
  const char* root = std::getenv("DODGEROOM_ASSETS");
  // There is no fallback folder here: the test fails at once when the variable is not set.
  ASSERT_NE(root, nullptr);
  engine::Resources resources{std::filesystem::path(root)};
  tree.provide<engine::Resources>(&resources);
  const auto names = game::RoomSkins::list_names(resources);
  // An empty list would let the loop below pass without checking a single skin.
  EXPECT_NE(std::find(names.begin(), names.end(), "placeholder"), names.end());
  for (const std::string& name : names) {
    if (name == game::RoomSkins::DEFAULT_NAME) continue;
    // No room is built in this test, as a skin goes onto the builder's materials and not onto the
    // pieces.
    builder->apply_room_skin(name);
    EXPECT_NE(builder->floor_material()->albedo_texture, nullptr) << name;
    EXPECT_NE(builder->ceiling_material()->albedo_texture, nullptr) << name;
    EXPECT_NE(builder->wall_material()->albedo_texture, nullptr) << name;
  }
  tree.provide<engine::Resources>(nullptr);
}
