#pragma once

namespace engine {
class SceneTree;
}

namespace game {

// The scene the game opens on: the room view until the home screen exists.
inline constexpr const char* FIRST_SCENE = "room_view";

// Registers the factory of every scene of the game on the tree.
void register_scenes(engine::SceneTree& tree);
// The user argument "--scene=NAME" opens that registered scene instead (tests, previews).
inline constexpr const char* SCENE_ARGUMENT = "--scene=";

// Switches to FIRST_SCENE, or to the scene the user argument names, at the end of the
// coming frame; false while it is not registered.
bool open_first_scene(engine::SceneTree& tree);

}  // namespace game
