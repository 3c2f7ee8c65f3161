#include "game/services.hpp"

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/resources/resources.hpp"

namespace game {
namespace {

engine::Resources& provided_resources(engine::SceneTree& tree,
                                      std::unique_ptr<engine::Resources>& own) {
  if (auto* resources = tree.find<engine::Resources>()) return *resources;
  own = std::make_unique<engine::Resources>(engine::AppOptions{});
  tree.provide<engine::Resources>(own.get());
  return *own;
}

engine::AudioBackend& provided_audio(engine::SceneTree& tree,
                                     std::unique_ptr<engine::AudioBackend>& own) {
  if (auto* audio = tree.find<engine::AudioBackend>()) return *audio;
  own = std::make_unique<engine::NullAudio>();
  tree.provide<engine::AudioBackend>(own.get());
  return *own;
}

}  // namespace

ServicesRunner::ServicesRunner(Services& services) : Node("Services"), _services(services) {
  process_mode = engine::ProcessMode::PAUSABLE;
}

void ServicesRunner::_process(double delta) {
  _services.game_state.process(delta);
}

Services::Services(engine::SceneTree& tree)
    : _resources(provided_resources(tree, _own_resources)),
      _audio(provided_audio(tree, _own_audio)),
      player_stats(tree.os().data_dir()),
      level_progress(tree.os().data_dir()),
      voice_over(_resources, _audio, tree.os(), tree.os().headless()),
      sound_effects(_resources, _audio, tree.os(), tree.os().headless()),
      music_player(_resources, _audio, tree.os(), tree.os().headless()),
      game_state(tree, player_stats, level_progress, music_player),
      _tree(tree) {
  _runner = tree.root().emplace_child<ServicesRunner>(*this);
  tree.provide<Services>(this);
}

Services::~Services() {
  // The scene that the services serve goes first, so nothing in it outlives them.
  _tree.set_current_scene(nullptr, _tree.current_scene_name());
  if (ServicesRunner* runner = _runner.get(); runner && runner->parent())
    runner->parent()->remove_child(runner);
  _tree.provide<Services>(nullptr);
  if (_own_resources) _tree.provide<engine::Resources>(nullptr);
  if (_own_audio) _tree.provide<engine::AudioBackend>(nullptr);
}

}  // namespace game
