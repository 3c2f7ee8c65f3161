/*
 * Turns a floor outline into a room in two stages: layout() and the other static helpers work out
 * sizes, centres and orientations as plain data, then build() makes the nodes from them. Each
 * build clears the room before it, so pointers to the old door, trigger or spawner must not be
 * kept across it. The floor, ceiling and wall materials belong to the builder and outlive a
 * rebuild, so a skin stays on while the UV scales are set anew. An outline point's y is world z,
 * and the floor's top lies at y = 0.
 */
#include "game/arena/room_builder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/area_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/basis.hpp"
#include "game/arena/escape_door.hpp"
#include "game/skins/ball_skins.hpp"
#include "game/skins/room_skins.hpp"

namespace game {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

// Gives a new material on each call, so a caller can change transparency or metal without touching
// other pieces.
std::shared_ptr<engine::StandardMaterial> surface(const engine::Color& color) {
  auto m = std::make_shared<engine::StandardMaterial>();
  m->albedo_color = color;
  return m;
}

// A picture that shows as it is, from both sides, with its transparent parts clear.
std::shared_ptr<engine::StandardMaterial> picture(std::shared_ptr<engine::Texture> texture) {
  auto m = std::make_shared<engine::StandardMaterial>();
  m->albedo_texture = std::move(texture);
  m->unshaded = true;
  m->transparency = engine::Transparency::ALPHA;
  m->cull_mode = engine::CullMode::DISABLED;
  return m;
}

template <class T>
T* place(T* node, glm::vec3 position, const glm::mat3& basis) {
  node->position = position;
  // A quaternion cannot hold a mirroring, which outward_basis may contain. The node's local z may
  // then point opposite to the basis's z, so offsets must be worked out from the vectors, not from
  // the node's rotation.
  node->rotation = game::proper_rotation(basis);
  return node;
}

// The points must differ, or normalising divides by zero; layout() rules out edges shorter than
// DEGENERATE_EDGE before it gets here.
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
  // Pieces go up in edge order, the door in its edge's turn.
  _door_edge = plan.door;
  // Needed in two places below. _build_door_at() sets _escape_door, which _clear() has made null,
  // so that pointer tells whether the door is already up.
  auto build_door = [&] {
    _build_door_at(plan.door->start, plan.door->end, static_cast<float>(preset.height),
                   plan.room_center);
  };
  for (const RoomPiece& wall : plan.walls) {
    // With four edges and the door on edge 2, the order is Wall0, Wall1, the door, Wall3.
    if (plan.door && !_escape_door && wall.edge_index > plan.door->index) build_door();
    _add_piece(wall, _wall_material);
  }
  // Catches a door with no wall after it, as when its edge is the last or the later edges are
  // degenerate.
  if (plan.door && !_escape_door) build_door();
  if (plan.spawner) {
    _ball_spawner = emplace_child<BallSpawner>();
    _ball_spawner->position = plan.spawner->position;
    _ball_spawner->set_basis(plan.spawner->basis);
  }
}

// The pointers are dropped first, since the nodes behind them are about to go. Inside a tree
// queue_free() only marks the children, so the index loop reaches each of them, and the old pieces
// are still there while the new room is being added. Outside a tree remove_child() shortens the
// list at once, so the first child is taken until none is left.
void RoomBuilder::_clear() {
  _ball_spawner = nullptr;
  _door_edge.reset();
  _escape_door = nullptr;
  _escape_exit_trigger = nullptr;
  if (is_inside_tree()) {
    for (size_t i = 0; i < child_count(); ++i) child(i)->queue_free();
    return;
  }
  // Outside a tree nothing would ever collect queued nodes.
  while (child_count() > 0) remove_child(child(0));
}

// The collision box and the mesh are made from the same size, so what is seen is what is solid.
// The mesh is returned rather than the body, so the caller can adjust how the piece is drawn.
engine::MeshInstance3D* RoomBuilder::_add_piece(
    const RoomPiece& piece, const std::shared_ptr<engine::StandardMaterial>& material) {
  auto* body = place(emplace_child<engine::StaticBody3D>(piece.name), piece.center, piece.basis);
  body->collision_layer = ROOM_LAYER;
  body->collision_mask = ROOM_LAYER;
  body->emplace_child<engine::CollisionShape3D>("CollisionShape3D",
                                                std::make_shared<engine::BoxShape3D>(piece.size));
  auto* mesh = body->emplace_child<engine::MeshInstance3D>("Mesh", engine::Mesh::box(piece.size));
  mesh->material_override = material;
  return mesh;
}

ExitLayout RoomBuilder::exit_layout(glm::vec2 a, glm::vec2 b, float height, glm::vec2 center) {
  ExitLayout out;
  const glm::vec2 m = (a + b) * 0.5f;
  const glm::vec3 e = horizontal_unit(a, b);
  glm::vec3 n = glm::cross(e, UP);
  // Turns the normal away from the room's centre, so the outline may run either way round. For the
  // edge (-4, 5) to (4, 5) about centre (0, 0), the cross product is already +z; with the ends
  // swapped it is -z, points inward and is flipped to +z.
  if (glm::dot(n, glm::vec3(center.x - m.x, 0.0f, center.y - m.y)) > 0.0f) n = -n;
  const float length = glm::distance(a, b);
  const glm::vec3 foot(m.x, 0.0f, m.y);
  // Distances out from the footprint line start at the door's outer face.
  const float face = WALL_THICKNESS / 2.0f;
  out.edge_length = length;
  out.outward = n;
  out.wall_basis = wall_basis(a, b);
  out.outward_basis = glm::mat3(e, UP, n);
  out.door_center = foot + glm::vec3(0.0f, height / 2.0f, 0.0f);
  out.door_size = {length, height, WALL_THICKNESS};
  out.exit_sign_side = std::min(length, height) * 0.4f;
  // Fills the strip from the footprint line to the door's outer face, where the platform begins.
  // Both are 1 thick and centred at y = -0.5, so their tops are level with the floor.
  out.sill_center = foot + glm::vec3(0.0f, -0.5f, 0.0f) + n * (face / 2.0f);
  out.sill_size = {length, 1.0f, face};
  out.platform_center = foot + glm::vec3(0.0f, -0.5f, 0.0f) + n * (face + EXIT_PLATFORM_DEPTH / 2);
  out.platform_size = {length, 1.0f, EXIT_PLATFORM_DEPTH};
  // The strip spans y 0.005 to 0.055, so its underside does not coincide with the platform's top.
  out.strip_center = foot + glm::vec3(0.0f, 0.03f, 0.0f) + n * (face + 1.5f);
  out.strip_size = {length * 0.9f, 0.05f, 0.6f};
  out.trophy_base = foot + n * (face + 3.0f);
  out.sign_post_base = foot + n * (face + 5.0f);
  // Measured from the outer face, the trigger covers 0.75 to 2.25 and the finish strip 1.2 to 1.8,
  // so both share a centre line and the trigger starts beyond the doorway.
  out.trigger_center = out.door_center + n * (face + 1.5f);
  out.trigger_size = {length * 0.6f, height, 1.5f};
  return out;
}

// Gives null outside a tree or without Resources, so the exit can still be built, with its signs
// lacking their pictures.
std::shared_ptr<engine::Texture> RoomBuilder::_vfx_texture(const char* path) const {
  engine::Resources* resources = is_inside_tree() ? tree().find<engine::Resources>() : nullptr;
  return resources ? BallSkins::load_texture(*resources, path) : nullptr;
}

void RoomBuilder::_build_door_at(glm::vec2 edge_start, glm::vec2 edge_end, float height,
                                 glm::vec2 center) {
  const ExitLayout x = exit_layout(edge_start, edge_end, height, center);

  // The door takes wall_basis, which puts its local x along the edge and y upward; half_extents
  // and the placing of cracks rely on those axes.
  auto* door = place(emplace_child<EscapeDoor>(), x.door_center, x.wall_basis);
  door->collision_layer = ROOM_LAYER;
  door->collision_mask = ROOM_LAYER;
  door->half_extents = glm::vec2(x.door_size) * 0.5f;
  // Handed to the door because shatter() opens the way by disabling this shape.
  door->collision_shape = door->emplace_child<engine::CollisionShape3D>(
      "CollisionShape3D", std::make_shared<engine::BoxShape3D>(x.door_size));
  auto glass = surface(EscapeDoor::GLASS_COLOR);
  glass->transparency = engine::Transparency::ALPHA;
  auto* pane = door->emplace_child<engine::MeshInstance3D>("Mesh", engine::Mesh::box(x.door_size));
  pane->material_override = glass;
  pane->cast_shadow = false;
  // A child of the door, so it disappears with the glass when the door shatters.
  auto* exit_sign = door->emplace_child<engine::MeshInstance3D>(
      "ExitSign", engine::Mesh::quad({x.exit_sign_side, x.exit_sign_side}));
  exit_sign->material_override = picture(_vfx_texture(EXIT_SIGN_TEXTURE));
  exit_sign->cast_shadow = false;

  // The sill looks like the platform's first stretch.
  const auto platform_material = surface(EXIT_PLATFORM_COLOR);
  _add_piece({"DoorSill", x.sill_size, x.sill_center, x.outward_basis}, platform_material);
  _add_piece({"ExitPlatform", x.platform_size, x.platform_center, x.outward_basis},
             platform_material);

  // The strip, the trophy and the winner sign are bare meshes without collision shapes, so they do
  // not block the way.
  place(emplace_child<engine::MeshInstance3D>("FinishStrip", engine::Mesh::box(x.strip_size)),
        x.strip_center, x.outward_basis)
      ->material_override = surface(FINISH_STRIP_COLOR);

  _build_exit_trophy(x.trophy_base);
  _build_exit_winner_sign(x.sign_post_base, x.outward_basis);

  auto* trigger =
      place(emplace_child<engine::Area3D>("EscapeExitTrigger"), x.trigger_center, x.outward_basis);
  trigger->collision_layer = EXIT_TRIGGER_LAYER;
  // The mask holds PLAYER_LAYER alone, so a body that is not on that layer does not set the
  // trigger off.
  trigger->collision_mask = PLAYER_LAYER;
  trigger->emplace_child<engine::CollisionShape3D>(
      "CollisionShape3D", std::make_shared<engine::BoxShape3D>(x.trigger_size));

  _escape_door = door;
  _escape_exit_trigger = trigger;
}

void RoomBuilder::_build_exit_trophy(glm::vec3 base) {
  auto gold = surface(TROPHY_COLOR);
  gold->metallic = 0.7f;
  gold->roughness = 0.25f;
  // Each y is the part's centre: the heights of the parts below plus half its own. The base fills
  // 0 to 0.15, the stem 0.15 to 0.5 and the bowl 0.5 to 0.85, so a changed height has to be
  // carried into the offsets above it.
  auto add = [&](const char* name, std::shared_ptr<engine::Mesh> mesh, float y) {
    auto* part = emplace_child<engine::MeshInstance3D>(name, std::move(mesh));
    part->position = base + glm::vec3(0.0f, y, 0.0f);
    part->material_override = gold;
  };
  add("TrophyBase", engine::Mesh::box({0.6f, 0.15f, 0.6f}), 0.075f);
  add("TrophyStem", engine::Mesh::cylinder(0.08f, 0.12f, 0.35f), 0.15f + 0.175f);
  add("TrophyBowl", engine::Mesh::cylinder(0.32f, 0.12f, 0.35f), 0.15f + 0.35f + 0.175f);
}

// The post is centred on its own middle, so it is raised by half its height to stand on post_base;
// the sign's centre sits 0.1 above the post's top.
void RoomBuilder::_build_exit_winner_sign(glm::vec3 post_base, const glm::mat3& basis) {
  auto* post = place(emplace_child<engine::MeshInstance3D>(
                         "WinnerSignPost", engine::Mesh::cylinder(0.04f, 0.05f, POST_HEIGHT)),
                     post_base + glm::vec3(0.0f, POST_HEIGHT / 2.0f, 0.0f), basis);
  post->material_override = surface(POST_COLOR);
  auto* sign = place(
      emplace_child<engine::MeshInstance3D>("WinnerSign", engine::Mesh::quad(WINNER_SIGN_SIZE)),
      post_base + glm::vec3(0.0f, POST_HEIGHT + 0.1f, 0.0f), basis);
  sign->material_override = picture(_vfx_texture(WINNER_SIGN_TEXTURE));
  sign->cast_shadow = false;
}

// Changes only the textures of the three shared materials, so it shows on standing pieces without
// a rebuild and leaves colours and UV scales alone. Where no Resources can be reached, the
// textures are cleared and the plain colours remain. The door and the exit pieces have materials
// of their own and are not affected.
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

// The columns are right-handed whichever way the edge runs. Swapping a and b turns z to the wall's
// other side, which makes no difference to a box.
glm::mat3 RoomBuilder::wall_basis(glm::vec2 a, glm::vec2 b) {
  const glm::vec3 e = horizontal_unit(a, b);
  return glm::mat3(e, UP, glm::cross(e, UP));
}

// Here the normal is turned toward the centre, the reverse of exit_layout(), so that the ring
// fires into the room and its inset moves it off the wall inward. For the edge (-4, -5) to (4, -5)
// about (0, 0), the normal is +z. The basis is mirrored when the normal needed no flip, which
// set_basis() accepts.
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

// Picks the edge halfway round from edge 0, where the spawner stands: 2 of 4, 3 of 6, and 2 of 5
// by integer division. layout() compares the result with each edge index, so NO_DOOR must never
// equal one.
int RoomBuilder::door_edge_index(size_t vertex_count, bool want_door) {
  return want_door ? static_cast<int>(vertex_count / 2) : NO_DOOR;
}

// The modulo brings in the closing edge from the last point to the first. An 8 by 6 rectangle
// gives 28 / 4 = 7; an empty outline gives 1, which avoids dividing by zero.
double RoomBuilder::average_edge_length(const std::vector<glm::vec2>& footprint) {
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
  // Without points the bounds would stay infinite and spoil every size taken from them.
  if (footprint.empty()) lo = hi = glm::vec2(0.0f);
  const float width = hi.x - lo.x;
  const float depth = hi.y - lo.y;
  // This is the middle of the bounding box, not the mean of the points, and the door and spawner
  // normals are judged against it.
  const glm::vec2 c = (lo + hi) * 0.5f;
  out.room_center = c;
  // The floor and the ceiling cover the whole bounding box, so in a room that is not an upright
  // rectangle they reach past the walls. With a height of 6 the ceiling is centred at 6.5 and its
  // underside is at 6.
  out.floor = RoomPiece{"Floor", {width, 1.0f, depth}, {c.x, -0.5f, c.y}, glm::mat3(1.0f)};
  out.ceiling =
      RoomPiece{"Ceiling", {width, 1.0f, depth}, {c.x, height + 0.5f, c.y}, glm::mat3(1.0f)};
  out.floor_uv_scale = out.ceiling_uv_scale = glm::vec3(width, 1.0f, depth);
  // The walls share one material and so one scale: in an 8 by 6 room the long and the short walls
  // are both scaled as if 7 long.
  out.wall_uv_scale = glm::vec3(static_cast<float>(average_edge_length(footprint)), height, 1.0f);

  const size_t n = footprint.size();
  const int door_index = door_edge_index(n, want_door);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = footprint[i];
    const glm::vec2 b = footprint[(i + 1) % n];
    const float length = glm::length(b - a);
    // A skipped edge still uses up its index, so wall numbers may have gaps. The test comes before
    // the door's, so a degenerate door edge leaves the plan without a door.
    if (length < DEGENERATE_EDGE) continue;
    if (static_cast<int>(i) == door_index) {
      out.door = DoorEdge{door_index, a, b};
      continue;
    }
    const glm::vec2 m = (a + b) * 0.5f;
    out.walls.push_back(RoomPiece{"Wall" + std::to_string(i),
                                  {length, height, WALL_THICKNESS},
                                  {m.x, height * 0.5f, m.y},
                                  wall_basis(a, b),
                                  static_cast<int>(i)});
  }
  // The ring needs a real first edge to stand on.
  if (n >= 2 && glm::length(footprint[1] - footprint[0]) >= DEGENERATE_EDGE)
    out.spawner = spawner_placement(footprint[0], footprint[1], c);
  return out;
}

}  // namespace game
