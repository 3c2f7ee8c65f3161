/*
 * Speaks one line at a time and announces it with its caption and length. play drops a request,
 * without queueing it, while a line is sounding, when any line started too recently or when its
 * category did; otherwise it picks a clip, plays it and notes the time. The static helpers for
 * listing folders, picking an index and testing cooldowns keep no state and also serve the music
 * and the effects.
 */
#include "game/audio/voice_over.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/os.hpp"
#include "engine/resources/file_text.hpp"
#include "engine/resources/resources.hpp"

namespace game {
namespace {

// In seconds: far less than the clock's millisecond step, so no line gets through a whole tick
// early.
constexpr double COOLDOWN_TOLERANCE = 1e-9;

bool ends_with_slash(const std::string& s) {
  return !s.empty() && s.back() == '/';
}

}  // namespace

// A packaged build may list a file by a descriptor named after it; the file is what counts.
std::string VoiceOver::strip_descriptor_suffixes(std::string name) {
  for (const std::string suffix : {".import", ".remap"}) {
    // The search resumes where the suffix was cut, so repeated ones go too; hit.wav.import becomes
    // hit.wav.
    for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at))
      name.erase(at, suffix.size());
  }
  return name;
}

std::string VoiceOver::lower_extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

const std::vector<std::string> VoiceOver::AUDIO_EXTENSIONS = {"wav", "ogg", "mp3"};
const std::map<std::string, double> VoiceOver::CATEGORY_COOLDOWNS = {{"near_miss", 3.0}};

std::vector<std::string> VoiceOver::discover_categories(const engine::Resources& resources,
                                                        const std::string& root) {
  std::vector<std::string> categories;
  // A trailing slash marks a folder in the listing; it is cut off to leave the bare category name.
  for (const auto& entry : resources.list(root))
    if (ends_with_slash(entry)) categories.push_back(entry.substr(0, entry.size() - 1));
  return categories;
}

std::vector<std::string> VoiceOver::scan_category(const engine::Resources& resources,
                                                  const std::string& root,
                                                  const std::string& category,
                                                  const std::vector<std::string>& extensions) {
  const std::string folder = root + "/" + category;
  std::vector<std::string> paths;
  for (const auto& entry : resources.list(folder)) {
    if (ends_with_slash(entry)) continue;
    const std::string clean = strip_descriptor_suffixes(entry);
    const std::string ext = lower_extension(clean);
    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
    std::string path = folder + "/" + clean;
    // A file and its descriptor clean up to the same path; listed twice, the clip would be picked
    // twice as often and could follow itself.
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(std::move(path));
  }
  // Picks are remembered by index, so the order must not depend on how the folder was listed.
  std::sort(paths.begin(), paths.end());
  return paths;
}

int VoiceOver::pick_index(int count, int last_index, double roll) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  // Without a usable last index, each of the count clips gets an equal share of roll. The clamp
  // keeps a roll of 1.0 on the last clip.
  if (last_index < 0 || last_index >= count)
    return std::clamp(static_cast<int>(std::floor(roll * count)), 0, count - 1);
  // Draws among the count - 1 other clips, then steps over the last one. With count 4, last 1 and
  // roll 0.5, floor(1.5) = 1 becomes 2; roll 0.0 stays 0.
  int i = std::clamp(static_cast<int>(std::floor(roll * (count - 1))), 0, count - 2);
  if (i >= last_index) ++i;
  return i;
}

bool VoiceOver::is_off_cooldown(double now, double last_played_at, double cooldown) {
  // Times come from a millisecond clock; a boundary that rounding puts a hair short still counts.
  return now - last_played_at >= cooldown - COOLDOWN_TOLERANCE;
}

VoiceOver::VoiceOver(engine::Resources& resources, engine::AudioBackend& audio, engine::Os& os,
                     bool headless)
    : enabled(!headless), _resources(resources), _audio(audio), _os(os) {
  if (!enabled) return;
  _player = _audio.create_player();
  reload_index();
}

VoiceOver::~VoiceOver() = default;

void VoiceOver::reload_index() {
  _picks.rebuild(_resources, VOICE_ROOT);
}

void VoiceOver::play(const std::string& category) {
  if (!enabled || !_player) return;
  if (!_picks.has_clips(category) || _player->is_playing()) return;
  const double now = seconds_now(_os);
  if (!is_off_cooldown(now, _last_line_at, GLOBAL_COOLDOWN)) return;
  auto cooldown = CATEGORY_COOLDOWNS.find(category);
  if (!is_off_cooldown(
          now, _picks.last_played_at(category),
          cooldown == CATEGORY_COOLDOWNS.end() ? DEFAULT_CATEGORY_COOLDOWN : cooldown->second))
    return;
  const std::string& path = _picks.pick(category, _os.presentation_randf());
  auto clip = engine::load_cached_clip(_resources, _audio, path);
  if (clip) _player->play(clip);
  // Both cooldowns start even when the clip failed to load, so a broken file is not retried on
  // each call; listeners hear only of lines that have a clip.
  _picks.set_played_at(category, now);
  _last_line_at = now;
  if (clip) line_started.emit(_caption(path), clip->length());
}

std::string VoiceOver::caption_path(const std::string& clip_path) {
  const size_t slash = clip_path.rfind('/');
  const size_t dot = clip_path.rfind('.');
  // A dot counts only in the file name: assets/v1.0/line gains .txt at its end, while
  // assets/v1.0/line.ogg has its .ogg replaced.
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? clip_path.substr(0, dot) : clip_path) + ".txt";
}

// Read once per clip; a clip without a caption file has no caption, and one that cannot be
// read is said once.
const std::string& VoiceOver::_caption(const std::string& clip_path) {
  // Static, so that the returned reference outlives the call.
  static const std::string NONE;
  const auto words = _resources.cached<std::string>(
      caption_path(clip_path),
      [](const std::filesystem::path& file) -> std::shared_ptr<std::string> {
        engine::FileText read = engine::FileText::read(file, MAX_CAPTION_BYTES);
        // A missing caption is normal and stays silent; other failures are printed.
        if (read.status == engine::FileText::MISSING) return nullptr;
        if (read.status != engine::FileText::OK) {
          std::fprintf(
              stderr, "dodgeroom: cannot read the caption %s (%s); the line has none\n",
              file.c_str(),
              read.status == engine::FileText::NOT_A_FILE ? "not a file" : read.why.c_str());
          return nullptr;
        }
        // One line of words, however the file ends.
        std::string text = read.text;
        for (char& c : text)
          if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        const size_t first = text.find_first_not_of(' ');
        // Blank text counts as no caption, and leaving here keeps npos out of the substr below.
        if (first == std::string::npos) return nullptr;
        return std::make_shared<std::string>(
            text.substr(first, text.find_last_not_of(' ') - first + 1));
      });
  return words ? *words : NONE;
}

double VoiceOver::seconds_now(const engine::Os& os) {
  return static_cast<double>(os.ticks_msec()) / 1000.0;
}

void VoiceOver::set_volume(float volume) {
  if (_player) _player->set_volume(volume);
}

bool VoiceOver::is_speaking() const {
  return _player && _player->is_playing();
}

}  // namespace game
