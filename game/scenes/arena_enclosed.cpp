#include "game/scenes/arena_enclosed.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/environment.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/room_builder.hpp"
#include "game/autoplay/autoplayer.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/hud_scene.hpp"

namespace game {

std::unique_ptr<Arena> make_arena(engine::SceneTree& tree, const ArenaSceneOptions& options) {
  auto arena = std::make_unique<Arena>();
  arena->aim_and_throw_enabled = options.aim_and_throw_enabled;
  if (options.autoplay) arena->round_owner = RoundOwner::AUTOPLAYER;

  auto* environment = arena->emplace_child<engine::WorldEnvironment>();
  // Indoors: the light bouncing around the room is the ambient part.
  environment->environment.ambient_color = {0.78f, 0.8f, 0.9f, 1.0f};
  environment->environment.ambient_energy = 0.55f;
  auto* sun = arena->emplace_child<engine::DirectionalLight3D>("Sun");
  sun->set_rotation_euler({glm::radians(-62.0f), glm::radians(-28.0f), 0.0f});
  sun->energy = 0.9f;

  if (options.room_builder) arena->emplace_child<RoomBuilder>();
  if (options.overview_camera) {
    // High in a corner; the player's own camera is the one that shows.
    auto* overview = arena->emplace_child<engine::Camera3D>("OverviewCamera");
    overview->position = {8.0f, 4.5f, 8.0f};
  }
  // Where the first ball waits when there is no spawner to hold it.
  auto* ball = static_cast<Ball*>(arena->add_child(ball_scene()));
  ball->position = {0.0f, 1.0f, -6.0f};
  // Before the player, so that its presses count in the same step.
  if (options.autoplay)
    arena->emplace_child<Autoplayer>()->restart_after_loss = options.autoplay_restarts;
  arena->emplace_child<Player>(options.camera_rig, "Player")->position = {0.0f, 1.0f, 0.0f};
  if (options.hud) arena->add_child(make_hud(tree));
  return arena;
}

std::unique_ptr<engine::Node> make_arena_enclosed_scene(engine::SceneTree& tree) {
  ArenaSceneOptions options;
  options.autoplay = options.autoplay_restarts = tree.os().has_user_arg(Autoplayer::ARG);
  return make_arena(tree, options);
}

}  // namespace game
