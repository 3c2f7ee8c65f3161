/*
 * Turns the parsed options into a game ready to run, or into a refusal with an exit status.
 * create() makes the checks that refuse; the private constructor then builds the app, content,
 * sound, physics, services and scenes, each on what came before. A recording notes the saved files
 * and the selections before the first scene opens, and a replay puts both back at the same point,
 * so the two runs start alike.
 */
#include "game/game.hpp"


#include <cstdio>
#include <system_error>

#include "engine/audio/audio_backend.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/resources/resources.hpp"
#include "game/input_bindings.hpp"
#include "game/replay_folder.hpp"
#include "game/replay_state.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"

namespace game {
namespace {

constexpr const char* APP_NAME = "dodgeroom";

}  // namespace

std::unique_ptr<Game> Game::create(engine::AppOptions options, Refusal& refusal) {
  if (!options.replay_path.empty() && !options.record_path.empty()) {
    refusal = {"--record and --replay go one at a time", 2};
    return nullptr;
  }
  if (!options.record_path.empty()) {
    // Said before the game is played, not after.
    if (const std::string why = engine::Replay::destination_problem(options.record_path);
        !why.empty()) {
      refusal = {"cannot record into " + engine::AppOptions::printable(options.record_path.string()) +
                     " (" + why + ")",
                 2};
      return nullptr;
    }
  }
  // Not make_unique, which cannot reach the private constructor.
  if (options.replay_path.empty()) return std::unique_ptr<Game>(new Game(std::move(options), std::nullopt));
  const std::string file = engine::AppOptions::printable(options.replay_path.string());
  // Holds either the reason for the failure or the recording; the reference taken below points
  // into it.
  auto loaded = engine::Replay::load(options.replay_path);
  if (const auto* why = std::get_if<std::string>(&loaded)) {
    refusal = {"cannot replay " + file + ": " + *why, 1};
    return nullptr;
  }
  auto& replay = std::get<engine::Replay>(loaded);
  // An exact match of the text: a recording of any other version, older or newer, is refused.
  if (replay.game_version != DODGEROOM_VERSION) {
    refusal = {"cannot replay " + file + ": it was recorded by version " +
                   engine::AppOptions::printable(replay.game_version) + " of the game, this is version " +
                   DODGEROOM_VERSION,
               1};
    return nullptr;
  }
  // The game starts as the recorded one did.
  options.seed = replay.seed;
  // What the recorded run was given, such as --level, replaces what stands on this command line.
  options.user_args = replay.user_args;
  options.window_size = replay.window_size;
  return std::unique_ptr<Game>(new Game(std::move(options), std::move(replay)));
}

Game::Game(engine::AppOptions options, std::optional<engine::Replay> replay) {
  if (replay) {
    _replay_folder = std::make_unique<ReplayFolder>(*replay);
    // Overrides a --data-dir given along with --replay, so the replay works on its own copies.
    options.data_dir = _replay_folder->path();
  }
  const std::filesystem::path record_path = options.record_path;
  _app = std::make_unique<engine::App>(options);
  engine::SceneTree& tree = _app->tree();
  // Without a folder of its own a replay keeps its records in memory.
  tree.os().set_data_dir(replay                     ? _replay_folder->path()
                         : options.data_dir.empty() ? engine::Os::default_data_dir(APP_NAME)
                                                    : options.data_dir);
  if (const std::string why = engine::Os::data_dir_problem(tree.os().data_dir());
      !replay && !why.empty()) {
    std::fprintf(stderr,
                 "dodgeroom: cannot save in %s (%s); the records of this run stay in memory\n",
                 tree.os().data_dir().c_str(), why.c_str());
    tree.os().set_data_dir({});
  }
  install_input_bindings(tree.input().map());
  ScreenStyle::lay_out_for_design(_app->ui());
  // The desktop's wish for less motion is the first start's default of "Reduce flashing";
  // a replay keeps the settings it was recorded with.
  tree.os().set_reduced_motion_asked(!replay && !_app->headless() &&
                                     engine::Os::desktop_asks_for_reduced_motion());

  _resources = std::make_unique<engine::Resources>(engine::Resources::find_root(options.assets_dir));
  if (std::error_code ec; !std::filesystem::is_directory(_resources->root(), ec))
    std::fprintf(stderr, "dodgeroom: no content folder at %s; playing without pictures and sound\n",
                 _resources->root().c_str());
  tree.provide<engine::Resources>(_resources.get());
  _audio = engine::create_audio_backend(_app->headless());
  engine::attach_audio(tree, *_audio);
  // The bodies of every scene collide in this one world.
  _physics = std::make_unique<engine::PhysicsWorld>(tree);

  // Read before the services load (and may set aside) them.
  engine::Replay header;
  if (!record_path.empty()) header.data_files = saved_files_in(tree.os().data_dir());
  // Before the first scene, and alive until the loop ends.
  _services = std::make_unique<Services>(tree);
  // Needs the services' GameState, and has to come before the first scene opens.
  if (replay) apply_selections(_services->game_state, replay->selections);
  // Reads _services at each call, so it may run only while they exist.
  _app->set_state_digest([this] { return state_digest(_app->tree(), _services->game_state); });
  if (!record_path.empty()) {
    header.game_version = DODGEROOM_VERSION;
    header.user_args = tree.os().user_args();
    header.selections = selections_of(_services->game_state);
    // Moves the header away, so its fields have to be complete by now.
    _app->start_recording(std::move(header), record_path);
  }
  // Moves the recording out of the optional, so its selections are applied above, before this.
  if (replay) _app->start_playback(std::move(*replay));
  register_scenes(tree);
  open_first_scene(tree);
}

// The services go first, while all they may use still stands; the other members follow in reverse
// order of declaration, the replay folder last. Defined here because unique_ptr needs the full
// types to delete them, and the header only declares them.
Game::~Game() { _services.reset(); }

}  // namespace game
