/*
 * Keeps the books of a sound output that makes no noise. Players enter themselves in a registry
 * shared with the backend. Ending a sound takes two steps: finish_all() only marks it, and the
 * next update() frees marked one-shots and emits the players' end events. A play() or stop()
 * between the two withdraws the event.
 */
#include "engine/audio/null_audio.hpp"

#include <algorithm>

namespace engine {

class NullAudio::Player : public AudioPlayer {
 public:
  explicit Player(std::shared_ptr<Registry> registry) : _registry(std::move(registry)) {
    _registry->players.push_back(this);
  }
  // The registry holds bare pointers, so a player must leave the list before it is gone.
  ~Player() override { std::erase(_registry->players, this); }

  void play(const std::shared_ptr<AudioClip>& clip) override {
    if (!clip) return;
    _clip = clip;
    _playing = true;
    _end_pending = false;
    if (_registry->audio) _registry->audio->plays.push_back(clip->path());
  }
  void stop() override {
    _playing = false;
    _end_pending = false;
    if (_registry->audio) ++_registry->audio->stops;
  }
  bool is_playing() const override { return _playing; }
  void set_volume(float volume) override { _volume = volume; }
  float volume() const override { return _volume; }

  void reach_end() {
    if (!_playing) return;
    _playing = false;
    _end_pending = true;
  }
  void deliver_end() {
    if (!_end_pending) return;
    // Cleared before emitting, so that a handler which itself calls update() does not set off the
    // same end again.
    _end_pending = false;
    finished.emit();
  }

 private:
  std::shared_ptr<Registry> _registry;
  float _volume = 1.0f;
  std::shared_ptr<AudioClip> _clip;
  bool _playing = false;
  bool _end_pending = false;
};

NullAudio::NullAudio() : _registry(std::make_shared<Registry>()) {
  _registry->audio = this;
}

NullAudio::~NullAudio() {
  // Players may still hold the registry; once this is null, their play() and stop() skip the
  // records instead of writing to a destroyed backend.
  _registry->audio = nullptr;
}

std::shared_ptr<AudioClip> NullAudio::load_clip(const std::filesystem::path& file, ClipKind kind) {
  // Counted before the refusal check, so failed attempts are included.
  ++loads;
  if (std::find(_refused.begin(), _refused.end(), file) != _refused.end()) return nullptr;
  return std::make_shared<AudioClip>(file.string(), kind, clip_length);
}

std::unique_ptr<AudioPlayer> NullAudio::create_player() {
  return std::make_unique<Player>(_registry);
}

void NullAudio::play_oneshot(const std::shared_ptr<AudioClip>& clip, float volume,
                             StereoGains gains) {
  if (!clip) return;
  oneshot_plays.push_back(clip->path());
  oneshot_volumes.push_back(volume);
  oneshot_gains.push_back(gains);
  _oneshots.push_back(OneShot{clip, false});
}

void NullAudio::set_paused(bool paused) {
  // The pump passes the flag every frame; only a change may count as a pause or a resume.
  if (paused == _paused) return;
  _paused = paused;
  ++(paused ? pauses : resumes);
}

void NullAudio::finish_all() {
  // Paused sound does not move on.
  if (_paused) return;
  for (Player* p : _registry->players) p->reach_end();
  for (auto& shot : _oneshots) shot.ended = true;
}

void NullAudio::update() {
  std::erase_if(_oneshots, [](const OneShot& s) { return s.ended; });
  // A handler may create or destroy players: walk a copy and skip the ones gone since.
  const std::vector<Player*> players = _registry->players;
  for (Player* p : players) {
    if (std::find(_registry->players.begin(), _registry->players.end(), p) !=
        _registry->players.end())
      p->deliver_end();
  }
}

}  // namespace engine
