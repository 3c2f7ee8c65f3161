#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/stereo_placement.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class Resources;
class SceneTree;

// How a clip is held: decoded whole (short sounds) or streamed from its file (music).
enum class ClipKind { SOUND, STREAM };

// A loaded sound file. Backends derive their own.
class AudioClip {
 public:
  AudioClip(std::string path, ClipKind kind, double length = 0.0)
      : _path(std::move(path)), _kind(kind), _length(length) {}
  virtual ~AudioClip() = default;
  const std::string& path() const { return _path; }
  ClipKind kind() const { return _kind; }
  // How long it sounds, in seconds; 0 when the backend cannot tell (a stream).
  double length() const { return _length; }

 private:
  std::string _path;
  ClipKind _kind;
  double _length;
};

// A long-lived player: one clip at a time on its own output.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Puts the clip on the player and starts it, cutting off whatever played.
  virtual void play(const std::shared_ptr<AudioClip>& clip) = 0;
  // Stopping is not an end: `finished` is not emitted.
  virtual void stop() = 0;
  // True from play() until the clip ends or is stopped, paused or not.
  virtual bool is_playing() const = 0;
  // The player's level, 0 (silent) to 1 (the clip as recorded); heard at once.
  virtual void set_volume(float volume) = 0;
  virtual float volume() const = 0;
  // The clip played to its end; emitted on the game thread, from AudioBackend::update().
  Signal<> finished;
};

// The sound output. All calls come from the game thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Null when the file cannot be read or decoded.
  virtual std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& file,
                                               ClipKind kind = ClipKind::SOUND) = 0;
  virtual std::unique_ptr<AudioPlayer> create_player() = 0;
  // A short-lived player at a level of 0..1, at its own level in each ear (centred by
  // default), that frees itself when its clip ends; any number may overlap.
  virtual void play_oneshot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f,
                            StereoGains gains = {}) = 0;
  // Pauses or resumes every sound that is playing (the game's pause).
  virtual void set_paused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Per frame: delivers the end events of players and frees finished one-shots.
  virtual void update() = 0;
};

// The clip behind a resource path, loaded once and kept in the resources' cache.
std::shared_ptr<AudioClip> load_cached_clip(Resources& resources, AudioBackend& audio,
                                            const std::string& path,
                                            ClipKind kind = ClipKind::SOUND);

// The SDL2_mixer output when the device opens (and not headless), else silence.
std::unique_ptr<AudioBackend> create_audio_backend(bool headless);

// Provides the backend on the tree and adds a node under the root that keeps it in step with
// the frames and the pause flag. The backend must outlive the tree's frames.
void attach_audio(SceneTree& tree, AudioBackend& audio);

}  // namespace engine
