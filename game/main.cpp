#include <cstdio>
#include <filesystem>

#include "engine/audio/audio_backend.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/app.hpp"
#include "engine/resources/resources.hpp"
#include "game/command_line.hpp"
#include "game/input_bindings.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"

int main(int argc, char** argv) {
  engine::AppOptions options = engine::AppOptions::parse(argc, argv, game::command_line());
  if (!options.error.empty()) {
    std::fprintf(stderr, "dodgeroom: %s\n", options.error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::AppOptions::usage(game::command_line()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("dodgeroom %s\n", DODGEROOM_VERSION);
    return 0;
  }

  // The App seeds the shared random generator from --seed.
  engine::App app(options);
  engine::SceneTree& tree = app.tree();
  tree.os().set_data_dir(options.data_dir.empty() ? engine::Os::default_data_dir("dodgeroom")
                                                  : options.data_dir);
  if (const std::string why = engine::Os::data_dir_problem(tree.os().data_dir()); !why.empty())
    std::fprintf(stderr, "dodgeroom: cannot save in %s (%s); nothing is kept after this run\n",
                 tree.os().data_dir().c_str(), why.c_str());
  game::install_input_bindings(tree.input().map());
  game::ScreenStyle::lay_out_for_design(app.ui());

  engine::Resources resources(options);
  if (std::error_code ec; !std::filesystem::is_directory(resources.root(), ec))
    std::fprintf(stderr, "dodgeroom: no content folder at %s; playing without pictures and sound\n",
                 resources.root().c_str());
  tree.provide<engine::Resources>(&resources);
  const std::unique_ptr<engine::AudioBackend> audio = engine::create_audio_backend(app.headless());
  engine::attach_audio(tree, *audio);
  // The bodies of every scene collide in this one world.
  engine::PhysicsWorld physics(tree);

  // Before the first scene, and alive until the loop ends.
  game::Services services(tree);
  game::register_scenes(tree);
  game::open_first_scene(tree);
  return app.run();
}
