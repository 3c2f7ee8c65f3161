#include <gtest/gtest.h>

#include <cmath>

#include "game/arena/room_builder.hpp"

using game::RoomBuilder;
using game::RoomLayout;

namespace {

const std::vector<glm::vec2> SQUARE{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};

void expect_vec3(const glm::vec3& got, const glm::vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(RoomBuilderGeometry, AverageEdgeLengthCountsEveryEdge) {
  EXPECT_DOUBLE_EQ(RoomBuilder::_average_edge_length(SQUARE), 20.0);
  EXPECT_NEAR(RoomBuilder::_average_edge_length({{0, 0}, {10, 0}, {10, 5}}),
              (10.0 + 5.0 + std::sqrt(125.0)) / 3.0, 1e-5);
  EXPECT_EQ(RoomBuilder::_average_edge_length({}), 1.0);
  // A repeated vertex is a zero-length edge that still counts.
  EXPECT_NEAR(RoomBuilder::_average_edge_length({{0, 0}, {4, 0}, {4, 0}, {4, 3}}),
              (4.0 + 0.0 + 3.0 + 5.0) / 4.0, 1e-6);
}

TEST(RoomBuilderGeometry, WallBasisIsAProperRotationAlongTheEdge) {
  const glm::mat3 b = RoomBuilder::wall_basis({10, -10}, {10, 10});
  expect_vec3(b[0], {0, 0, 1});
  expect_vec3(b[1], {0, 1, 0});
  expect_vec3(b[2], {-1, 0, 0});  // into the square
  EXPECT_NEAR(glm::determinant(b), 1.0f, 1e-5f);
  const glm::mat3 diag = RoomBuilder::wall_basis({10.163f, 4.21f}, {4.21f, 10.163f});
  EXPECT_NEAR(glm::determinant(diag), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(diag[0]), 1.0f, 1e-6f);
}

TEST(RoomBuilderGeometry, SpawnerNormalIsTurnedTowardTheCentre) {
  // Clockwise edge: edge x up points out of the room and must be flipped.
  const auto flipped = RoomBuilder::spawner_placement({10, -10}, {-10, -10}, {0, 0});
  expect_vec3(flipped.position, {0, 2.2f, -9.1f});
  expect_vec3(flipped.basis[1], {0, 0, 1});
  expect_vec3(flipped.basis[0], {-1, 0, 0});
  expect_vec3(flipped.basis[2], {0, 1, 0});
  // A centre on the edge line keeps the unflipped normal.
  const auto on_line = RoomBuilder::spawner_placement({-1, 0}, {1, 0}, {5, 0});
  expect_vec3(on_line.basis[1], {0, 0, 1});
}

TEST(RoomBuilderGeometry, DegenerateEdgesGetNoWallAndLeaveANumberingGap) {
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
  EXPECT_FALSE(RoomBuilder::layout({{1, 1}, {1, 1}, {3, 4}}, 5.0f, false).spawner.has_value());
  const RoomLayout empty = RoomBuilder::layout({}, 5.0f, false);
  EXPECT_TRUE(empty.walls.empty());
  expect_vec3(empty.floor.size, {0, 1, 0});
}

TEST(RoomBuilderGeometry, OffCentreFootprintCentresFloorAndCeiling) {
  const RoomLayout l = RoomBuilder::layout({{2, 1}, {8, 1}, {8, 5}, {2, 5}}, 3.0f, false);
  EXPECT_EQ(l.room_center, glm::vec2(5, 3));
  expect_vec3(l.floor.center, {5, -0.5f, 3});
  expect_vec3(l.ceiling.center, {5, 3.5f, 3});
  expect_vec3(l.floor.size, {6, 1, 4});
  expect_vec3(l.floor_uv_scale, {6, 1, 4});
  expect_vec3(l.wall_uv_scale, {5, 3, 1});
  expect_vec3(l.spawner->position, {5, 2.2f, 1.9f});
}
