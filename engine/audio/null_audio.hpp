#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

// Silence that remembers what it was asked to do: for --headless and tests.
// A clip "plays" until finish_all() says it reached its end.
class NullAudio : public AudioBackend {
 public:
  NullAudio();
  ~NullAudio() override;

  std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& file,
                                       ClipKind kind = ClipKind::SOUND) override;
  std::unique_ptr<AudioPlayer> create_player() override;
  void play_oneshot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f,
                    StereoGains gains = {}) override;
  void set_paused(bool paused) override;
  bool paused() const override { return _paused; }
  void update() override;

  // Every sound that is playing reaches its end; the end events follow at the next update().
  void finish_all();
  // Clips that fail to load (by file), to exercise the callers' failure paths.
  void refuse(const std::filesystem::path& file) { _refused.push_back(file); }
  // The length of the clips loaded from now on, in seconds.
  double clip_length = 1.0;

  // What was asked, in order: the path of every clip started by a player or a one-shot.
  std::vector<std::string> plays;
  std::vector<std::string> oneshot_plays;
  std::vector<float> oneshot_volumes;       // beside oneshot_plays
  std::vector<StereoGains> oneshot_gains;  // beside oneshot_plays
  int loads = 0;
  int stops = 0;
  int pauses = 0;
  int resumes = 0;
  size_t active_oneshots() const { return _oneshots.size(); }

 private:
  class Player;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    bool ended = false;
  };
  // Shared with the players, which may outlive the backend.
  struct Registry {
    NullAudio* audio = nullptr;
    std::vector<Player*> players;
  };
  std::shared_ptr<Registry> _registry;
  std::vector<std::filesystem::path> _refused;
  std::vector<OneShot> _oneshots;
  bool _paused = false;
};

}  // namespace engine
