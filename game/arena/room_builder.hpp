#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node3d.hpp"
#include "engine/render/color.hpp"
#include "engine/render/material.hpp"
#include "game/arena/room_preset.hpp"

namespace engine {
class Area3D;
class MeshInstance3D;
}  // namespace engine

namespace game {

class BallSpawner;
class EscapeDoor;

// One box of the room: floor, ceiling or a wall.
struct RoomPiece {
  std::string name;
  glm::vec3 size{0.0f};
  glm::vec3 center{0.0f};
  // Columns: where the piece's local x, y and z axes point in the world.
  glm::mat3 basis{1.0f};
  // The footprint edge a wall stands on; -1 for floor and ceiling.
  int edge_index = -1;
};

// Where the spawner ring stands: 0.9 m in from the middle of edge 0, facing the centre.
struct SpawnerPlacement {
  glm::vec3 position{0.0f};
  // Columns: local x along the edge, local y the inward normal, local z world up.
  glm::mat3 basis{1.0f};
};

// The edge that gets the escape door instead of a wall.
struct DoorEdge {
  int index = 0;
  glm::vec2 start{0.0f};
  glm::vec2 end{0.0f};
};

// The escape door and its exit scenery for one edge: the door stands where the wall
// would, the rest lies outside along the outward normal.
struct ExitLayout {
  float edge_length = 0.0f;
  glm::vec3 outward{0.0f};
  glm::mat3 wall_basis{1.0f};
  // Local x along the edge, y up, z outward (a mirror image for counter-clockwise plans).
  glm::mat3 outward_basis{1.0f};
  glm::vec3 door_center{0.0f};
  glm::vec3 door_size{0.0f};
  float exit_sign_side = 0.0f;
  // The floor under the door, from the footprint line to the door's outer face: the room's
  // floor stops at the line and the platform starts at the face, and the open doorway
  // must be level to walk out of.
  glm::vec3 sill_center{0.0f};
  glm::vec3 sill_size{0.0f};
  glm::vec3 platform_center{0.0f};
  glm::vec3 platform_size{0.0f};
  glm::vec3 strip_center{0.0f};
  glm::vec3 strip_size{0.0f};
  glm::vec3 trophy_base{0.0f};
  glm::vec3 sign_post_base{0.0f};
  glm::vec3 trigger_center{0.0f};
  glm::vec3 trigger_size{0.0f};
};

// Everything one build puts up, worked out from the footprint alone.
struct RoomLayout {
  glm::vec2 room_center{0.0f};
  RoomPiece floor;
  RoomPiece ceiling;
  std::vector<RoomPiece> walls;
  std::optional<DoorEdge> door;
  std::optional<SpawnerPlacement> spawner;
  glm::vec3 floor_uv_scale{1.0f};
  glm::vec3 ceiling_uv_scale{1.0f};
  glm::vec3 wall_uv_scale{1.0f};
};

// Builds the room's static geometry from a footprint: floor and ceiling slabs, one wall
// per edge, the ball spawner on edge 0 and, when wanted, the escape door with its exit
// scenery in place of the wall of edge n / 2. Its frame
// must be the world's: the arena reads room_center and the spawner as world coordinates.
class RoomBuilder : public engine::Node3D {
 public:
  static constexpr engine::Color FLOOR_COLOR{0.25f, 0.28f, 0.3f, 1.0f};
  static constexpr engine::Color CEILING_COLOR{0.35f, 0.3f, 0.45f, 1.0f};
  static constexpr engine::Color WALL_COLOR{0.5f, 0.55f, 0.6f, 1.0f};
  static constexpr uint32_t ROOM_LAYER = 1;
  static constexpr uint32_t EXIT_TRIGGER_LAYER = 16;
  static constexpr uint32_t PLAYER_LAYER = 2;
  static constexpr float EXIT_PLATFORM_DEPTH = 10.0f;
  static constexpr engine::Color EXIT_PLATFORM_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
  static constexpr engine::Color FINISH_STRIP_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color TROPHY_COLOR{1.0f, 0.84f, 0.2f, 1.0f};
  static constexpr engine::Color POST_COLOR{0.3f, 0.3f, 0.32f, 1.0f};
  static constexpr float POST_HEIGHT = 1.3f;
  static constexpr glm::vec2 WINNER_SIGN_SIZE{1.4f, 1.4f * 220.0f / 640.0f};
  static constexpr const char* EXIT_SIGN_TEXTURE = "assets/vfx/exit_sign.png";
  static constexpr const char* WINNER_SIGN_TEXTURE = "assets/vfx/winner_sign.png";
  static constexpr float WALL_THICKNESS = 1.0f;
  static constexpr float SPAWNER_HEIGHT = 2.2f;
  static constexpr float SPAWNER_WALL_INSET = WALL_THICKNESS / 2.0f + 0.4f;
  static constexpr float DEGENERATE_EDGE = 0.001f;
  static constexpr int NO_DOOR = -1;

  explicit RoomBuilder(std::string name = "RoomBuilder");

  // Replaces everything a previous build made (removed at the end of the frame).
  void build(const RoomPreset& preset, bool want_door = false);
  // Puts the skin's textures on the shared materials: the standing room and every later
  // build show it. A surface the skin has no picture for shows its plain colour.
  void apply_room_skin(const std::string& skin_name);

  BallSpawner* ball_spawner() const { return _ball_spawner; }
  glm::vec2 room_center() const { return _room_center; }
  // The edge the last build gave the escape door, if it wanted one.
  const std::optional<DoorEdge>& door_edge() const { return _door_edge; }
  EscapeDoor* escape_door() const { return _escape_door; }
  engine::Area3D* escape_exit_trigger() const { return _escape_exit_trigger; }

  const std::shared_ptr<engine::StandardMaterial>& floor_material() const {
    return _floor_material;
  }
  const std::shared_ptr<engine::StandardMaterial>& ceiling_material() const {
    return _ceiling_material;
  }
  const std::shared_ptr<engine::StandardMaterial>& wall_material() const { return _wall_material; }

  static RoomLayout layout(const std::vector<glm::vec2>& footprint, float height, bool want_door);
  // Local x along the edge, y up, z = edge x up (into the room for counter-clockwise plans).
  static glm::mat3 wall_basis(glm::vec2 a, glm::vec2 b);
  static SpawnerPlacement spawner_placement(glm::vec2 a, glm::vec2 b, glm::vec2 center);
  static ExitLayout exit_layout(glm::vec2 a, glm::vec2 b, float height, glm::vec2 center);
  // The index of the door edge, or NO_DOOR.
  static int door_edge_index(size_t vertex_count, bool want_door);
  // Mean length of all edges, the closing and degenerate ones included; 1.0 when empty.
  static double average_edge_length(const std::vector<glm::vec2>& footprint);

 private:
  void _clear();
  engine::MeshInstance3D* _add_piece(const RoomPiece& piece,
                                     const std::shared_ptr<engine::StandardMaterial>& material);
  void _build_door_at(glm::vec2 edge_start, glm::vec2 edge_end, float height, glm::vec2 center);
  void _build_exit_trophy(glm::vec3 base);
  void _build_exit_winner_sign(glm::vec3 post_base, const glm::mat3& basis);
  std::shared_ptr<engine::Texture> _vfx_texture(const char* path) const;

  std::shared_ptr<engine::StandardMaterial> _floor_material;
  std::shared_ptr<engine::StandardMaterial> _ceiling_material;
  std::shared_ptr<engine::StandardMaterial> _wall_material;
  BallSpawner* _ball_spawner = nullptr;
  glm::vec2 _room_center{0.0f};
  std::optional<DoorEdge> _door_edge;
  EscapeDoor* _escape_door = nullptr;
  engine::Area3D* _escape_exit_trigger = nullptr;
};

}  // namespace game
