/*
 * Picks the sound output and ties it to the scene tree. A node placed under the root hands the
 * tree's pause flag to the backend each frame and then updates it, while clips load through the
 * resources' cache.
 */
#include "engine/audio/audio_backend.hpp"

#include "engine/audio/null_audio.hpp"
#include "engine/audio/sdl_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

// Runs every frame, paused or not: the end events and the pause follow the tree.
class AudioPump : public Node {
 public:
  explicit AudioPump(AudioBackend& audio) : Node("AudioPump"), _audio(audio) {
    process_mode = ProcessMode::ALWAYS;
  }

 protected:
  void _process(double) override {
    // The flag goes first, so that update() already works with this frame's pause state and a
    // paused backend can hold back its end events.
    _audio.set_paused(tree().paused());
    _audio.update();
  }

 private:
  AudioBackend& _audio;
};

}  // namespace

std::shared_ptr<AudioClip> load_cached_clip(Resources& resources, AudioBackend& audio,
                                            const std::string& path, ClipKind kind) {
  return resources.cached<AudioClip>(
      path, [&](const std::filesystem::path& file) { return audio.load_clip(file, kind); });
}

std::unique_ptr<AudioBackend> create_audio_backend(bool headless) {
  if (!headless) {
    if (auto sdl = SdlAudio::open()) return sdl;
  }
  return std::make_unique<NullAudio>();
}

void attach_audio(SceneTree& tree, AudioBackend& audio) {
  tree.provide<AudioBackend>(&audio);
  tree.root().emplace_child<AudioPump>(audio);
}

}  // namespace engine
