#include "game/scenes/scene_registry.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/scenes/room_view.hpp"
#include "game/ui/home_screen.hpp"

namespace game {

void register_scenes(engine::SceneTree& tree) {
  // Each scene registers its factory here, by the name the game switches to.
  tree.register_scene(HomeScreen::SCENE_NAME, &make_home_scene);
  tree.register_scene(RoomView::SCENE_NAME, &make_room_view);
}

bool open_first_scene(engine::SceneTree& tree) {
  return tree.change_scene(FIRST_SCENE);
}

}  // namespace game
