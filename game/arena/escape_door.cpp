/*
 * Handles hits on the door until it shatters: each one is counted in the game state, marked with a
 * crack and sounded. Without the game's services the crack still appears, but nothing is counted
 * or played. The cracks are children of the door and share one material, which is made when the
 * door enters the tree.
 */
#include "game/arena/escape_door.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "game/services.hpp"
#include "game/skins/ball_skins.hpp"

namespace game {

EscapeDoor::EscapeDoor(std::string name) : StaticBody3D(std::move(name)) {}

void EscapeDoor::_enter_tree() {
  StaticBody3D::_enter_tree();
  // A door that enters the tree again keeps its material, so old and new cracks go on sharing it.
  if (_crack_material) return;
  _crack_material = std::make_shared<engine::StandardMaterial>();
  _crack_material->unshaded = true;
  _crack_material->transparency = engine::Transparency::ALPHA;
  // A crack is one flat quad in the middle of the pane, so it has to be drawn from both sides.
  _crack_material->cull_mode = engine::CullMode::DISABLED;
  if (engine::Resources* resources = tree().find<engine::Resources>())
    _crack_material->albedo_texture = BallSkins::load_texture(*resources, CRACK_TEXTURE);
}

// The margin is a share of the half extents, not a distance: with half extents (3, 2) the limits
// are (2.55, 1.7), so a hit at (2.9, 0.5, 0.1) puts the centre at (2.55, 0.5, 0).
glm::vec3 EscapeDoor::crack_center(glm::vec3 local_point, glm::vec2 half_extents) {
  const glm::vec2 safe = half_extents * (1.0f - CRACK_EDGE_MARGIN);
  return {glm::clamp(local_point.x, -safe.x, safe.x), glm::clamp(local_point.y, -safe.y, safe.y),
          0.0f};
}

bool EscapeDoor::on_ball_impact(Ball& /*ball*/, const engine::KinematicCollision3D& collision) {
  if (_shattered) return false;
  Services* services = tree().find<Services>();
  if (services) services->game_state.register_door_hit();
  // The hit comes in world space; w = 1 makes the inverse transform undo the door's position as
  // well as its rotation.
  _add_crack(glm::vec3(glm::inverse(global_transform()) * glm::vec4(collision.position, 1.0f)));
  if (services) services->sound_effects.play_at("door_crack", *this);
  return true;
}

void EscapeDoor::_add_crack(glm::vec3 local_point) {
  engine::Os& os = tree().os();
  const auto size = static_cast<float>(os.randf_range(CRACK_MIN_SIZE, CRACK_MAX_SIZE));
  auto* decal = emplace_child<engine::MeshInstance3D>("Crack", engine::Mesh::quad({size, size}));
  decal->material_override = _crack_material;
  decal->cast_shadow = false;
  decal->position = crack_center(local_point, half_extents);
  const auto angle = static_cast<float>(os.randf_range(0.0, glm::two_pi<double>()));
  // Local z is the quad's normal, so the crack turns within the plane of the glass.
  decal->rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
}

void EscapeDoor::shatter() {
  // The node is hidden, not freed, so pointers to the door stay valid and the sound still has a
  // source.
  _shattered = true;
  if (collision_shape) collision_shape->set_disabled(true);
  visible = false;
  if (Services* services = tree().find<Services>())
    services->sound_effects.play_at("door_shatter", *this);
}

}  // namespace game
