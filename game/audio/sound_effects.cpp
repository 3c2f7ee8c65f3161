#include "game/audio/sound_effects.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/core/os.hpp"
#include "engine/resources/resources.hpp"
#include "game/audio/voice_over.hpp"

namespace game {

const std::map<std::string, double> SoundEffects::CATEGORY_COOLDOWNS = {{"wall_hit", 0.05}};

SoundEffects::SoundEffects(engine::Resources& resources, engine::AudioBackend& audio,
                           engine::Os& os, bool headless)
    : enabled(!headless), _resources(resources), _audio(audio), _os(os) {
  if (enabled) reload_index();
}

void SoundEffects::reload_index() {
  _picks.rebuild(_resources, SFX_ROOT);
}

void SoundEffects::play(const std::string& category) {
  if (!enabled || !_picks.has_clips(category)) return;
  if (auto cooldown = CATEGORY_COOLDOWNS.find(category); cooldown != CATEGORY_COOLDOWNS.end()) {
    const double now = VoiceOver::seconds_now(_os);
    if (!VoiceOver::is_off_cooldown(now, _picks.last_played_at(category), cooldown->second)) return;
    _picks.set_played_at(category, now);
  }
  const std::string& path = _picks.pick(category, _os.presentation_randf());
  if (auto clip = engine::load_cached_clip(_resources, _audio, path))
    _audio.play_oneshot(clip, volume);
}

}  // namespace game
