/*
 * Runs an arena that plays itself round after round and steers a camera behind its player.
 * _start_round builds the arena and takes over the view, then _process follows the player on each
 * call. Once the round has been over long enough, _process frees the arena and clears _arena, and
 * that null pointer makes its next call begin a new round.
 */
#include "game/scenes/home_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"
#include "game/autoplay/room_bounds.hpp"
#include "game/scenes/arena_enclosed.hpp"
#include "game/services.hpp"

namespace game {

HomeBackdrop::HomeBackdrop(std::string name) : engine::Node3D(std::move(name)) {
  _camera = emplace_child<engine::Camera3D>("Camera");
}

glm::vec3 HomeBackdrop::camera_spot(glm::vec3 player, glm::vec3 facing, const RoomBounds& room) {
  const glm::vec3 behind = player + facing * CAMERA_BACK;
  // The 2D pair holds world x and z, so inside.y is a z coordinate and goes last in the result.
  const glm::vec2 inside = room.clamp_inside({behind.x, behind.z}, CAMERA_MARGIN);
  // The ceiling wins over the wanted height: for a player at y 1.0 in a room 3.5 high, min(4.0,
  // 2.9) gives 2.9.
  const float up = std::min(player.y + CAMERA_UP, room.height() - CAMERA_MARGIN);
  return {inside.x, up, inside.y};
}

float HomeBackdrop::side_turn(float fov_deg, float aspect, float share) {
  // The tangent times the aspect is half the view's width at distance 1, and the share picks a
  // point on it. With 90 degrees, aspect 2 and share 0.75 that is atan(1.5), about 56 degrees.
  return std::atan(share * std::tan(glm::radians(fov_deg) * 0.5f) * aspect);
}

void HomeBackdrop::_ready() {
  _start_round();
}

void HomeBackdrop::_start_round() {
  ArenaSceneOptions options;
  // The first ball flies at the player at once: no aiming, so no rig to take the pointer.
  options.aim_and_throw_enabled = false;
  options.camera_rig = false;
  options.overview_camera = false;
  options.hud = false;
  options.autoplay = true;
  std::unique_ptr<Arena> arena = make_arena(tree(), options);
  arena->round_owner = RoundOwner::BACKDROP;
  _arena = static_cast<Arena*>(add_child(std::move(arena)));
  _camera->make_current();
  _over_for = 0.0;
  ++_rounds;
  if (Player* player = _arena->player()) _look_target = player->global_position();
  // A delta of zero makes _follow jump straight to the player instead of gliding over from the
  // last round's spot.
  _follow(0.0);
}

void HomeBackdrop::_process(double delta) {
  if (!_arena) {
    // The last round's arena has gone (at the end of the frame it was freed in).
    _start_round();
    return;
  }
  _follow(delta);
  const Services* services = tree().find<Services>();
  if (!services || !services->game_state.is_round_over()) return;
  _over_for += delta;
  if (_over_for < NEXT_ROUND_DELAY) return;
  // Gone first: two arenas at once would be two players for the balls to find.
  _arena->queue_free();
  _arena = nullptr;
}

void HomeBackdrop::_follow(double delta) {
  const Player* player = _arena->player();
  const RoomBuilder* builder = _arena->room_builder();
  const Services* services = tree().find<Services>();
  if (!player || !builder || !builder->ball_spawner() || !services) return;
  const RoomPreset& preset = services->game_state.room_shape;
  const RoomBounds room(preset.footprint, static_cast<float>(preset.height),
                        RoomBuilder::WALL_THICKNESS);
  glm::vec3 facing = builder->ball_spawner()->facing();
  facing.y = 0.0f;
  facing = glm::normalize(facing);
  // The exponential makes the catch-up independent of the frame rate: two half steps close the
  // same part of a gap as one whole step. At 1/60 s it is about 4 percent.
  const float catch_up = 1.0f - std::exp(-FOLLOW_RATE * static_cast<float>(delta));
  _look_target = glm::mix(_look_target, player->global_position(), delta > 0.0 ? catch_up : 1.0f);
  _camera->set_global_position(camera_spot(_look_target, facing, room));
  _camera->look_at(_look_target);
  const engine::UiSystem* ui = tree().find<engine::UiSystem>();
  const glm::vec2 window = ui ? ui->window_size() : engine::UiSystem::DEFAULT_VIEWPORT;
  const float turn =
      side_turn(_camera->fov, window.x / std::max(window.y, 1.0f), PLAYER_SCREEN_SHARE);
  // look_at has centred the player, so this comes after it. Multiplying from the left turns about
  // the world's vertical axis, which keeps the downward tilt; the negative angle turns right and
  // moves the player left.
  _camera->rotation = glm::angleAxis(-turn, glm::vec3(0.0f, 1.0f, 0.0f)) * _camera->rotation;
}

}  // namespace game
