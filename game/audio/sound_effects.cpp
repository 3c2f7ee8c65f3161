/*
 * Starts one-shot clips by category at the volume set at that moment. play and play_at both end in
 * play_with, which checks for clips, applies the category's cooldown if it has one, picks a clip
 * and hands it to the audio backend. play_at first works out the stereo gains from the camera and
 * the source.
 */
#include "game/audio/sound_effects.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/core/os.hpp"
#include "engine/render/camera_3d.hpp"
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
  play_with(category, {});
}

void SoundEffects::play_at(const std::string& category, const engine::Node3D& source) {
  // A node outside the tree has no tree to find a camera in, so its effect is dropped.
  if (!enabled || !source.is_inside_tree()) return;
  const engine::Camera3D* camera = engine::Camera3D::current_in(source.tree());
  play_with(category, camera ? engine::StereoPlacement::gains(camera->global_transform(),
                                                              source.global_position())
                             : engine::StereoGains{});
}

void SoundEffects::play_with(const std::string& category, engine::StereoGains gains) {
  if (!enabled || !_picks.has_clips(category)) return;
  if (auto cooldown = CATEGORY_COOLDOWNS.find(category); cooldown != CATEGORY_COOLDOWNS.end()) {
    const double now = VoiceOver::seconds_now(_os);
    if (!VoiceOver::is_off_cooldown(now, _picks.last_played_at(category), cooldown->second)) return;
    // Stamped only for categories with a cooldown, as no other time is read here. With 0.05, a
    // wall_hit at 10.00 s silences one at 10.03 s and lets one at 10.05 s sound.
    _picks.set_played_at(category, now);
  }
  const std::string& path = _picks.pick(category, _os.presentation_randf());
  if (auto clip = engine::load_cached_clip(_resources, _audio, path))
    _audio.play_oneshot(clip, volume, gains);
}

}  // namespace game
