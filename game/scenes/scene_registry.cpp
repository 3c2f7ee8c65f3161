#include "game/scenes/scene_registry.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/bot.hpp"
#include "game/campaign/level_argument.hpp"
#include "game/scenes/arena_enclosed.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/scenes/room_view.hpp"
#include "game/services.hpp"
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
  tree.register_scene("bot", [](engine::SceneTree&) -> std::unique_ptr<engine::Node> {
    return bot_scene();
  });
}

namespace {

// "--level=N": straight into an unlocked level; a locked or unknown one is refused on
// standard error and the home screen opens instead.
bool open_level_argument(engine::SceneTree& tree) {
  std::string_view value;
  bool given = false;
  for (const std::string& arg : tree.os().user_args()) {
    if (!arg.starts_with(LevelArgument::PREFIX)) continue;
    value = std::string_view(arg).substr(LevelArgument::PREFIX.size());
    given = true;
  }
  Services* services = tree.find<Services>();
  if (!given || !services) return false;
  const LevelArgument level =
      LevelArgument::resolve(value, services->level_progress.cleared_level_ids);
  if (level.level_id.empty()) {
    std::fprintf(stderr, "dodgeroom: %s\n", level.error.c_str());
    return false;
  }
  HomeScreen::choose_level(services->game_state, level.level_id);
  return tree.change_scene(HomeScreen::ARENA_SCENE_PATH);
}

}  // namespace

bool open_first_scene(engine::SceneTree& tree) {
  // "--scene=NAME" opens another registered scene instead (a look at one part of the game).
  constexpr std::string_view SCENE_ARG = "--scene=";
  for (const std::string& arg : tree.os().user_args()) {
    if (arg.starts_with(SCENE_ARG) && tree.change_scene(arg.substr(SCENE_ARG.size()))) return true;
  }
  if (open_level_argument(tree)) return true;
  return tree.change_scene(FIRST_SCENE);
}

}  // namespace game
