#include "game/scenes/scene_registry.hpp"

#include <string>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "game/actors/ball.hpp"
#include "game/scenes/arena_enclosed.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/scenes/room_view.hpp"
#include "game/ui/home_screen.hpp"

namespace game {

void register_scenes(engine::SceneTree& tree) {
  // Each scene registers its factory here, by the name the game switches to.
  tree.register_scene(HomeScreen::SCENE_NAME, &make_home_scene);
  tree.register_scene(RoomView::SCENE_NAME, &make_room_view);
  tree.register_scene(ARENA_SCENE_NAME, &make_arena_enclosed_scene);
  tree.register_scene("ball", [](engine::SceneTree&) -> std::unique_ptr<engine::Node> {
    return ball_scene();
  });
}

bool open_first_scene(engine::SceneTree& tree) {
  // "--scene=NAME" opens another registered scene instead (a look at one part of the game).
  constexpr std::string_view SCENE_ARG = "--scene=";
  for (const std::string& arg : tree.os().user_args()) {
    if (arg.starts_with(SCENE_ARG) && tree.change_scene(arg.substr(SCENE_ARG.size()))) return true;
  }
  return tree.change_scene(FIRST_SCENE);
}

}  // namespace game
