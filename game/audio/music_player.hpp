#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"

namespace engine {
class AudioBackend;
class AudioPlayer;
class Os;
class Resources;
}  // namespace engine

namespace game {

// The theme as an endless shuffled playlist: when a track ends, another one starts.
class MusicPlayer : public engine::LifetimeOwner {
 public:
  static constexpr const char* MUSIC_ROOT = "assets/audio/music";
  static constexpr const char* CATEGORY = "theme";

  // Off (every call does nothing) when headless.
  MusicPlayer(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
              bool headless);
  ~MusicPlayer() override;

  // Starts a track unless one is playing.
  void play_theme();
  // Stops the theme; no next track follows.
  void stop_theme();

  bool enabled = false;
  // The theme's level, 0..1, heard at once.
  void set_volume(float volume);
  const std::vector<std::string>& tracks() const { return _tracks; }
  bool is_playing() const;

 private:
  engine::Resources& _resources;
  engine::AudioBackend& _audio;
  engine::Os& _os;
  std::unique_ptr<engine::AudioPlayer> _player;
  std::vector<std::string> _tracks;
  int _last_index = -1;
};

}  // namespace game
