#pragma once

namespace engine {
class SceneTree;
}

namespace game {

// The scene the game opens on.
inline constexpr const char* FIRST_SCENE = "home";

// Registers the factory of every scene of the game on the tree.
void register_scenes(engine::SceneTree& tree);
// Switches to FIRST_SCENE, to the registered scene a user argument "--scene=NAME" names, or
// into the unlocked campaign level "--level=N" names, at the end of the coming frame; false
// while the scene is not registered.
bool open_first_scene(engine::SceneTree& tree);

}  // namespace game
