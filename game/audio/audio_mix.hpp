#pragma once
#include "game/game_state/player_settings.hpp"

namespace game {

// The levels of the three kinds of sound, each below full scale, so that a hit, its voice
// line and the effects of a busy moment add up without clipping; the music steps back
// under a voice line. The player's volumes multiply them.
struct AudioMix {
  static constexpr float MUSIC_LEVEL = 0.3f;
  static constexpr float EFFECTS_LEVEL = 0.4f;
  static constexpr float VOICE_LEVEL = 0.6f;
  static constexpr float MUSIC_UNDER_VOICE = 0.5f;

  static float music(const GameOptions& o, bool voice_speaking) {
    return o.master_volume * o.music_volume * MUSIC_LEVEL *
           (voice_speaking ? MUSIC_UNDER_VOICE : 1.0f);
  }
  static float effects(const GameOptions& o) {
    return o.master_volume * o.effects_volume * EFFECTS_LEVEL;
  }
  static float voice(const GameOptions& o) {
    return o.master_volume * o.effects_volume * VOICE_LEVEL;
  }
};

}  // namespace game
