#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/stereo_placement.hpp"
#include "game/audio/category_picks.hpp"

namespace engine {
class AudioBackend;
class Node3D;
class Os;
class Resources;
}  // namespace engine

namespace game {

// One-shot effects by category; they overlap freely, each on a player of its own. An effect
// with a place in the room is heard from there, relative to the camera; the interface's
// sounds are centred.
class SoundEffects {
 public:
  static constexpr const char* SFX_ROOT = "assets/audio/sfx";
  static const std::map<std::string, double> CATEGORY_COOLDOWNS;
  static constexpr const char* RING_WARNING = "ring_warning";
  static constexpr const char* BUTTON_CLICK = "ui_click";
  static constexpr const char* FOCUS_TICK = "ui_focus";

  // Off (every call does nothing) when headless.
  SoundEffects(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
               bool headless);

  void play(const std::string& category);
  // Heard from where source is, relative to the current camera (centred without one).
  void play_at(const std::string& category, const engine::Node3D& source);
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

  void play_with(const std::string& category, engine::StereoGains gains);
};

}  // namespace game
