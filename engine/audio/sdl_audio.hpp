#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

// Sound through SDL2_mixer: short clips decoded into chunks and played on mixer channels,
// streamed clips played as the mixer's one music stream.
class SdlAudio : public AudioBackend {
 public:
  // Null when the audio device cannot be opened.
  static std::unique_ptr<SdlAudio> open();
  ~SdlAudio() override;

  std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& file,
                                       ClipKind kind = ClipKind::SOUND) override;
  std::unique_ptr<AudioPlayer> create_player() override;
  void play_oneshot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f,
                    StereoGains gains = {}) override;
  void set_paused(bool paused) override;
  bool paused() const override { return _paused; }
  void update() override;

  struct Device;

 private:
  explicit SdlAudio(std::shared_ptr<Device> device);
  class Player;
  struct OneShot {
    int channel;
    std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
  };

  std::shared_ptr<Device> _device;
  std::vector<OneShot> _oneshots;
  bool _paused = false;
};

}  // namespace engine
