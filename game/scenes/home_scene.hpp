#pragma once
#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace game {

// The home scene: the HomeScreen over the room of the current selection, with the title,
// endless play and its records on the left, the campaign's levels on the right, the exit
// in the corner and the contact credit above it all.
std::unique_ptr<engine::Node> make_home_scene(engine::SceneTree& tree);

}  // namespace game
