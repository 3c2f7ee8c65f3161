#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/audio/category_picks.hpp"

namespace engine {
class AudioBackend;
class AudioPlayer;
class Os;
class Resources;
}  // namespace engine

namespace game {

// The announcer: one line at a time on one voice channel, with a global and a per-category
// cooldown, never the same clip of a category twice in a row. Also home of the folder rules
// that every content catalogue shares.
class VoiceOver {
 public:
  static constexpr const char* VOICE_ROOT = "assets/audio/voice";
  static const std::vector<std::string> AUDIO_EXTENSIONS;
  static constexpr double GLOBAL_COOLDOWN = 0.4;
  static const std::map<std::string, double> CATEGORY_COOLDOWNS;
  static constexpr double DEFAULT_CATEGORY_COOLDOWN = 1.0;
  // The time of a category that never played: off every cooldown the game uses.
  static constexpr double NEVER_PLAYED = -1000.0;

  // The names of the sub-folders of root, in listing order.
  static std::vector<std::string> discover_categories(const engine::Resources& resources,
                                                      const std::string& root);
  // The sorted, de-duplicated resource paths of the files of root/category with one of the
  // extensions (lower case), cleaned of the packaged build's ".import" and ".remap".
  static std::vector<std::string> scan_category(
      const engine::Resources& resources, const std::string& root, const std::string& category,
      const std::vector<std::string>& extensions = AUDIO_EXTENSIONS);
  // An entry of a packaged listing without its ".import" and ".remap" descriptor suffixes.
  static std::string strip_descriptor_suffixes(std::string entry);
  // The part after the last ".", lower-cased; empty when there is no ".".
  static std::string lower_extension(const std::string& name);
  // The variant to use: never last_index again when count > 1; roll is uniform in 0..1.
  static int pick_index(int count, int last_index, double roll);
  static bool is_off_cooldown(double now, double last_played_at, double cooldown);
  // The monotonic clock in seconds, the clock of every cooldown.
  static double seconds_now(const engine::Os& os);
  // The caption of a clip: the words of the text file beside it, "hit/got_you.ogg" ->
  // "hit/got_you.txt".
  static std::string caption_path(const std::string& clip_path);
  static constexpr std::uintmax_t MAX_CAPTION_BYTES = 4096;

  // Off (every call does nothing) when headless.
  VoiceOver(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
            bool headless);
  ~VoiceOver();
  VoiceOver(const VoiceOver&) = delete;
  VoiceOver& operator=(const VoiceOver&) = delete;

  void play(const std::string& category);
  void reload_index();

  bool enabled = false;
  // The voice's level, 0..1, heard at once (also by a line that is being spoken).
  void set_volume(float volume);
  bool is_speaking() const;
  // A line began: its caption's words (empty when its clip has no caption file) and the
  // length of its clip in seconds.
  engine::Signal<const std::string&, double> line_started;
  const CategoryPicks::Index& index() const { return _picks.index(); }

 private:
  engine::Resources& _resources;
  engine::AudioBackend& _audio;
  engine::Os& _os;
  std::unique_ptr<engine::AudioPlayer> _player;
  CategoryPicks _picks;
  double _last_line_at = NEVER_PLAYED;

  const std::string& _caption(const std::string& clip_path);
};

}  // namespace game
