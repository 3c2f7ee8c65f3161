#include "game/arena/room_builder.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/resources.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/skins/room_skins.hpp"

namespace game {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

std::shared_ptr<engine::StandardMaterial> surface(const engine::Color& color) {
  auto m = std::make_shared<engine::StandardMaterial>();
  m->albedo_color = color;
  return m;
}

glm::vec3 horizontal_unit(glm::vec2 a, glm::vec2 b) {
  return glm::normalize(glm::vec3(b.x - a.x, 0.0f, b.y - a.y));
}

}  // namespace

RoomBuilder::RoomBuilder(std::string name)
    : Node3D(std::move(name)),
      _floor_material(surface(FLOOR_COLOR)),
      _ceiling_material(surface(CEILING_COLOR)),
      _wall_material(surface(WALL_COLOR)) {}

void RoomBuilder::build(const RoomPreset& preset, bool want_door) {
  _clear();
  const RoomLayout plan = layout(preset.footprint, static_cast<float>(preset.height), want_door);
  _room_center = plan.room_center;
  _floor_material->uv_scale = plan.floor_uv_scale;
  _add_piece(plan.floor, _floor_material);
  _ceiling_material->uv_scale = plan.ceiling_uv_scale;
  // Light from above must reach into the room.
  _add_piece(plan.ceiling, _ceiling_material)->cast_shadow = false;
  _wall_material->uv_scale = plan.wall_uv_scale;
  for (const RoomPiece& wall : plan.walls) _add_piece(wall, _wall_material);
  _door_edge = plan.door;
  if (plan.spawner) {
    _ball_spawner = emplace_child<BallSpawner>();
    _ball_spawner->position = plan.spawner->position;
    _ball_spawner->set_basis(plan.spawner->basis);
  }
}

void RoomBuilder::_clear() {
  _ball_spawner = nullptr;
  _door_edge.reset();
  if (is_inside_tree()) {
    for (size_t i = 0; i < child_count(); ++i) child(i)->queue_free();
    return;
  }
  // Outside a tree nothing would ever collect queued nodes.
  while (child_count() > 0) remove_child(child(0));
}

engine::MeshInstance3D* RoomBuilder::_add_piece(
    const RoomPiece& piece, const std::shared_ptr<engine::StandardMaterial>& material) {
  auto* body = emplace_child<engine::StaticBody3D>(piece.name);
  body->position = piece.center;
  body->rotation = glm::normalize(glm::quat_cast(piece.basis));
  body->collision_layer = ROOM_LAYER;
  body->collision_mask = ROOM_LAYER;
  body->emplace_child<engine::CollisionShape3D>("CollisionShape3D",
                                                std::make_shared<engine::BoxShape3D>(piece.size));
  auto* mesh = body->emplace_child<engine::MeshInstance3D>("Mesh", engine::Mesh::box(piece.size));
  mesh->material_override = material;
  return mesh;
}

void RoomBuilder::apply_room_skin(const std::string& skin_name) {
  engine::Resources* resources = is_inside_tree() ? tree().find<engine::Resources>() : nullptr;
  if (!resources) {
    _floor_material->albedo_texture = nullptr;
    _ceiling_material->albedo_texture = nullptr;
    _wall_material->albedo_texture = nullptr;
    return;
  }
  _floor_material->albedo_texture = RoomSkins::floor_texture(*resources, skin_name);
  _ceiling_material->albedo_texture = RoomSkins::ceiling_texture(*resources, skin_name);
  _wall_material->albedo_texture = RoomSkins::wall_texture(*resources, skin_name);
}

glm::mat3 RoomBuilder::wall_basis(glm::vec2 a, glm::vec2 b) {
  const glm::vec3 e = horizontal_unit(a, b);
  return glm::mat3(e, UP, glm::cross(e, UP));
}

SpawnerPlacement RoomBuilder::spawner_placement(glm::vec2 a, glm::vec2 b, glm::vec2 center) {
  const glm::vec2 m = (a + b) * 0.5f;
  const glm::vec3 e = horizontal_unit(a, b);
  glm::vec3 normal = glm::cross(e, UP);
  const glm::vec3 to_center(center.x - m.x, 0.0f, center.y - m.y);
  if (glm::dot(normal, to_center) < 0.0f) normal = -normal;
  SpawnerPlacement placement;
  placement.position = glm::vec3(m.x, SPAWNER_HEIGHT, m.y) + normal * SPAWNER_WALL_INSET;
  placement.basis = glm::mat3(e, normal, UP);
  return placement;
}

int RoomBuilder::door_edge_index(size_t vertex_count, bool want_door) {
  return want_door ? static_cast<int>(vertex_count / 2) : NO_DOOR;
}

double RoomBuilder::_average_edge_length(const std::vector<glm::vec2>& footprint) {
  if (footprint.empty()) return 1.0;
  double total = 0.0;
  for (size_t i = 0; i < footprint.size(); ++i) {
    const glm::vec2 d = footprint[(i + 1) % footprint.size()] - footprint[i];
    total += std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
  }
  return total / static_cast<double>(footprint.size());
}

RoomLayout RoomBuilder::layout(const std::vector<glm::vec2>& footprint, float height,
                               bool want_door) {
  RoomLayout out;
  constexpr float INF = std::numeric_limits<float>::infinity();
  glm::vec2 lo(INF), hi(-INF);
  for (const glm::vec2& p : footprint) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (footprint.empty()) lo = hi = glm::vec2(0.0f);
  const float width = hi.x - lo.x;
  const float depth = hi.y - lo.y;
  const glm::vec2 c = (lo + hi) * 0.5f;
  out.room_center = c;
  out.floor = RoomPiece{"Floor", {width, 1.0f, depth}, {c.x, -0.5f, c.y}, glm::mat3(1.0f)};
  out.ceiling =
      RoomPiece{"Ceiling", {width, 1.0f, depth}, {c.x, height + 0.5f, c.y}, glm::mat3(1.0f)};
  out.floor_uv_scale = out.ceiling_uv_scale = glm::vec3(width, 1.0f, depth);
  out.wall_uv_scale = glm::vec3(static_cast<float>(_average_edge_length(footprint)), height, 1.0f);

  const size_t n = footprint.size();
  const int door_index = door_edge_index(n, want_door);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = footprint[i];
    const glm::vec2 b = footprint[(i + 1) % n];
    const float length = glm::length(b - a);
    if (length < DEGENERATE_EDGE) continue;
    if (static_cast<int>(i) == door_index) {
      out.door = DoorEdge{door_index, a, b};
      continue;
    }
    const glm::vec2 m = (a + b) * 0.5f;
    out.walls.push_back(RoomPiece{"Wall" + std::to_string(i),
                                  {length, height, WALL_THICKNESS},
                                  {m.x, height * 0.5f, m.y},
                                  wall_basis(a, b)});
  }
  // The ring needs a real first edge to stand on.
  if (n >= 2 && glm::length(footprint[1] - footprint[0]) >= DEGENERATE_EDGE)
    out.spawner = spawner_placement(footprint[0], footprint[1], c);
  return out;
}

}  // namespace game
