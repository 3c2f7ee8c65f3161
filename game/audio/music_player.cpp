/*
 * Plays one streamed track after another through a single player, whose finished signal calls
 * play_theme again. The track list is read once, at construction, and with two or more tracks a
 * pick avoids the one before it.
 */
#include "game/audio/music_player.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/core/os.hpp"
#include "engine/resources/resources.hpp"
#include "game/audio/voice_over.hpp"

namespace game {

MusicPlayer::MusicPlayer(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
                         bool headless)
    : enabled(!headless), _resources(resources), _audio(audio), _os(os) {
  // Headless leaves the player null and the track list empty, which is why is_playing and
  // set_volume test the pointer.
  if (!enabled) return;
  _player = _audio.create_player();
  _player->finished.connect(*this, [this] {
    // enabled is public and may be cleared after construction, so it is tested again when a track
    // ends.
    if (enabled) play_theme();
  });
  _tracks = VoiceOver::scan_category(_resources, MUSIC_ROOT, CATEGORY);
}

MusicPlayer::~MusicPlayer() {
  if (enabled && _player) _player->stop();
}

bool MusicPlayer::is_playing() const {
  return _player && _player->is_playing();
}

void MusicPlayer::play_theme() {
  if (!enabled || _tracks.empty() || is_playing()) return;
  _last_index = VoiceOver::pick_index(static_cast<int>(_tracks.size()), _last_index, _os.presentation_randf());
  const std::string& path = _tracks[static_cast<size_t>(_last_index)];
  if (auto track = engine::load_cached_clip(_resources, _audio, path, engine::ClipKind::STREAM))
    _player->play(track);
}

void MusicPlayer::stop_theme() {
  if (enabled && _player) _player->stop();
}

void MusicPlayer::set_volume(float volume) {
  if (_player) _player->set_volume(volume);
}

}  // namespace game
