/*
 * Creates the objects that the scenes share, connects them to the tree and takes them off again.
 * The constructor finds or makes the resources and audio, loads the settings into the game state,
 * the input map and the outputs, adds its nodes under the root and provides itself last. From then
 * on ServicesRunner advances the game state, while SettingsKeeper carries option changes between
 * the settings and the engine and has them saved. The destructor begins with the current scene,
 * which uses all of this.
 */
#include "game/services.hpp"

#include "engine/audio/null_audio.hpp"
#include "engine/core/frame_stats.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/audio_mix.hpp"
#include "game/ui/caption_bar.hpp"
#include "game/ui/screen_style.hpp"

namespace game {
namespace {

engine::Resources& provided_resources(engine::SceneTree& tree,
                                      std::unique_ptr<engine::Resources>& own) {
  // When the tree already has resources, own stays null, which is how the destructor knows that
  // they are not its to withdraw. provided_audio works the same way.
  if (auto* resources = tree.find<engine::Resources>()) return *resources;
  own = std::make_unique<engine::Resources>(engine::Resources::find_root(""));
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
  // The round's state stands still while the tree is paused.
  process_mode = engine::ProcessMode::PAUSABLE;
}

void ServicesRunner::_process(double delta) {
  _services.game_state.process(delta);
}

SettingsKeeper::SettingsKeeper(Services& services) : Node("Settings"), _services(services) {
  // Keeps running during a pause, so options changed then still take effect and are saved.
  process_mode = engine::ProcessMode::ALWAYS;
  const GameOptions& options = services.settings.options;
  // These remembered values show which side changed later. The constructor of Services has applied
  // the loaded settings before it makes this node, so they match what is in force.
  _bindings_in_map = services.settings.bindings;
  _frame_time_shown = options.show_frame_time;
  _fullscreen = options.fullscreen;
}

void SettingsKeeper::_process(double /*delta*/) {
  GameOptions& options = _services.settings.options;
  // A key switched the readout or the window since the last frame: that is the option now.
  if (const auto* stats = tree().find<engine::FrameStats>();
      stats && stats->show_on_screen != _frame_time_shown)
    options.show_frame_time = stats->show_on_screen;
  if (const auto* display = tree().find<engine::DisplayState>();
      display && display->fullscreen != _fullscreen)
    options.fullscreen = display->fullscreen;
  _services.apply_options();
  // A binding changed on the Controls page: the input map has it from this frame on.
  if (const InputBindings& bindings = _services.settings.bindings; bindings != _bindings_in_map) {
    bindings.apply_to(tree().input().map());
    _bindings_in_map = bindings;
  }
  _frame_time_shown = options.show_frame_time;
  _fullscreen = options.fullscreen;
  _services.settings.save_if_changed(_services.game_state);
}

// SettingsKeeper calls this on every one of its frames, so the music's volume follows the voice as
// it starts and stops speaking. The parts looked up on the tree are optional and skipped when
// absent.
void Services::apply_options() {
  const GameOptions& options = settings.options;
  music_player.set_volume(AudioMix::music(options, voice_over.is_speaking()));
  voice_over.set_volume(AudioMix::voice(options));
  sound_effects.volume = AudioMix::effects(options);
  if (auto* stats = _tree.find<engine::FrameStats>()) stats->show_on_screen = options.show_frame_time;
  if (auto* display = _tree.find<engine::DisplayState>()) display->fullscreen = options.fullscreen;
  if (auto* ui = _tree.find<engine::UiSystem>())
    ui->set_interface_size(options.interface_size, ScreenStyle::SMALLEST_LAYOUT);
}

// Members are initialized in the order of their declaration, not of this list. The owning pointers
// have to be declared before the references, because the provided_ functions fill them while the
// references are being set.
Services::Services(engine::SceneTree& tree)
    : _resources(provided_resources(tree, _own_resources)),
      _audio(provided_audio(tree, _own_audio)),
      player_stats(tree.os().data_dir()),
      level_progress(tree.os().data_dir()),
      voice_over(_resources, _audio, tree.os(), tree.os().headless()),
      sound_effects(_resources, _audio, tree.os(), tree.os().headless()),
      music_player(_resources, _audio, tree.os(), tree.os().headless()),
      game_state(tree, player_stats, level_progress),
      settings(tree.os().data_dir(), tree.os().reduced_motion_asked()),
      _tree(tree) {
  // The theme follows the player's choice, wherever it is made.
  game_state.music_enabled_changed.connect([this](bool on) {
    if (on) {
      music_player.play_theme();
    } else {
      music_player.stop_theme();
    }
  });
  settings.apply_loaded(game_state);
  settings.bindings.apply_to(tree.input().map());
  apply_options();
  _keeper = tree.root().emplace_child<SettingsKeeper>(*this);
  _runner = tree.root().emplace_child<ServicesRunner>(*this);
  _captions = tree.root().emplace_child<CaptionBar>(voice_over, settings.options);
  // The interface's sounds, on every screen, for as long as the services' nodes live.
  if (auto* ui = tree.find<engine::UiSystem>()) {
    ui->button_clicked.connect(*_runner.get(),
                               [this] { sound_effects.play(SoundEffects::BUTTON_CLICK); });
    ui->focus_moved.connect(*_runner.get(),
                            [this] { sound_effects.play(SoundEffects::FOCUS_TICK); });
  }
  // Provided last, so whoever finds the services on the tree finds them complete.
  tree.provide<Services>(this);
}

Services::~Services() {
  // The scene that the services serve goes first, so nothing in it outlives them.
  _tree.set_current_scene(nullptr, _tree.current_scene_name());
  // The root owns these nodes, and they hold references into this object, so they must leave the
  // tree before it is gone. A handle that is null or a node without a parent is passed over.
  if (ServicesRunner* runner = _runner.get(); runner && runner->parent())
    runner->parent()->remove_child(runner);
  if (SettingsKeeper* keeper = _keeper.get(); keeper && keeper->parent())
    keeper->parent()->remove_child(keeper);
  if (CaptionBar* captions = _captions.get(); captions && captions->parent())
    captions->parent()->remove_child(captions);
  _tree.provide<Services>(nullptr);
  // Withdraws only what this object made itself; resources or audio found on the tree stay
  // provided.
  if (_own_resources) _tree.provide<engine::Resources>(nullptr);
  if (_own_audio) _tree.provide<engine::AudioBackend>(nullptr);
}

}  // namespace game
