#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/audio/category_picks.hpp"

namespace engine {
class AudioBackend;
class Os;
class Resources;
}  // namespace engine

namespace game {

// One-shot effects by category; they overlap freely, each on a player of its own.
class SoundEffects {
 public:
  static constexpr const char* SFX_ROOT = "assets/audio/sfx";
  static const std::map<std::string, double> CATEGORY_COOLDOWNS;

  // Off (every call does nothing) when headless.
  SoundEffects(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
               bool headless);

  void play(const std::string& category);
  void reload_index();

  bool enabled = false;
  // The level of every effect started from now on, 0..1.
  float volume = 1.0f;
  const CategoryPicks::Index& index() const { return _picks.index(); }

 private:
  engine::Resources& _resources;
  engine::AudioBackend& _audio;
  engine::Os& _os;
  CategoryPicks _picks;
};

}  // namespace game
