#pragma once
#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace game {

class Arena;

inline constexpr const char* ARENA_SCENE_NAME = "arena_enclosed";

// What an arena tree holds beside the first ball and the player; the shipped scene has all.
struct ArenaSceneOptions {
  bool aim_and_throw_enabled = true;
  bool room_builder = true;
  bool overview_camera = true;
  bool camera_rig = true;
  bool hud = true;
  // The autoplayer plays the round (and restarts it after a loss when `autoplay_restarts`).
  bool autoplay = false;
  bool autoplay_restarts = false;
};

// The arena and its children: "Ball", "Player" with its camera rig, an overview camera,
// "HUD", "RoomBuilder", the environment and the sun. The HUD is laid out for the tree's window.
std::unique_ptr<Arena> make_arena(engine::SceneTree& tree, const ArenaSceneOptions& options = {});
// The scene factory of the shipped arena; "--autoplay" lets the autoplayer play it.
std::unique_ptr<engine::Node> make_arena_enclosed_scene(engine::SceneTree& tree);

}  // namespace game
