#include "game/scenes/scene_registry.hpp"

#include <string>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "game/scenes/room_view.hpp"

namespace game {

void register_scenes(engine::SceneTree& tree) {
  // Each scene registers its factory here, by the name the game switches to:
  // tree.register_scene("home", &make_home_scene);
  tree.register_scene(RoomView::SCENE_NAME, &make_room_view);
}

bool open_first_scene(engine::SceneTree& tree) {
  const std::string_view key = SCENE_ARGUMENT;
  for (const std::string& arg : tree.os().user_args()) {
    if (arg.size() <= key.size() || arg.compare(0, key.size(), key) != 0) continue;
    const std::string name = arg.substr(key.size());
    if (tree.has_scene(name)) return tree.change_scene(name);
  }
  return tree.change_scene(FIRST_SCENE);
}

}  // namespace game
