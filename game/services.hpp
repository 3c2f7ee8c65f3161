#pragma once
#include <memory>

#include "engine/core/node.hpp"
#include "engine/core/node_ref.hpp"
#include "game/audio/music_player.hpp"
#include "game/audio/sound_effects.hpp"
#include "game/audio/voice_over.hpp"
#include "game/game_state/game_state.hpp"
#include "game/game_state/level_progress.hpp"
#include "game/game_state/player_settings.hpp"
#include "game/game_state/player_stats.hpp"

namespace engine {
class AudioBackend;
class Resources;
class SceneTree;
}  // namespace engine

namespace game {

class CaptionBar;
class Services;

// Runs the services' per-frame work. It sits under the tree's root, beside the scenes,
// so it outlives every scene switch, and it is pausable, so the pause stops the clock.
class ServicesRunner : public engine::Node {
 public:
  explicit ServicesRunner(Services& services);

 protected:
  void _process(double delta) override;

 private:
  Services& _services;
};

// Keeps the player's settings in force and on disk, every frame, paused or not: it hands
// the options to the sound, the frame-time readout and the window, takes back what F3 and
// F11 switched, and saves the settings file the moment something in it changes.
class SettingsKeeper : public engine::Node {
 public:
  explicit SettingsKeeper(Services& services);

 protected:
  void _process(double delta) override;

 private:
  Services& _services;
  InputBindings _bindings_in_map;
  bool _frame_time_shown = false;
  bool _fullscreen = false;
};

// The process-wide services, created before the first scene and alive until exit.
// Nodes reach them with tree().find<game::Services>(). The tree must outlive them.
class Services {
 public:
  // Saved files go to tree.os().data_dir(). Content and sound come from the tree's
  // Resources and AudioBackend; when none is provided, the services make their own (the
  // asset root found the usual way, and silence) and provide those.
  explicit Services(engine::SceneTree& tree);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

 private:
  // The facilities come first: the services below are built on them.
  std::unique_ptr<engine::Resources> _own_resources;
  std::unique_ptr<engine::AudioBackend> _own_audio;
  engine::Resources& _resources;
  engine::AudioBackend& _audio;

 public:
  PlayerStats player_stats;
  LevelProgress level_progress;
  VoiceOver voice_over;
  SoundEffects sound_effects;
  MusicPlayer music_player;
  GameState game_state;
  PlayerSettings settings;
  // Puts the options into effect at once (the keeper does so every frame as well).
  void apply_options();

 private:
  engine::SceneTree& _tree;
  engine::NodeRef<ServicesRunner> _runner;
  engine::NodeRef<SettingsKeeper> _keeper;
  engine::NodeRef<CaptionBar> _captions;
};

}  // namespace game
