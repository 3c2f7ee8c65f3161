/*
 * Fits a model's own animation clips to the game's motions. set_up reads the library's clip names,
 * map_clips picks a clip for each motion it can, and copies of the picks are completed, given
 * their loop flag and freed of travel before the library's contents are swapped. The originals
 * have to stay in the library until the copying is done, since they are fetched from it by name.
 */
#include "game/skins/character_clips.hpp"

#include <algorithm>
#include <cctype>

#include "engine/animation/animation_player.hpp"
#include "game/actors/player.hpp"

namespace game {

const std::vector<std::string> CharacterClips::NAMES = {"idle", "walk_forward", "walk_backward",
                                                        "jump", "duck",         "die"};

// Order matters: a model with both "Walk" and "Run" walks with "Walk". The empty list for
// walk_backward leaves that motion to set_up, which reverses the forward walk when no clip carries
// the name itself.
const std::vector<std::pair<std::string, std::vector<std::string>>> CharacterClips::COMMON_NAMES = {
    {"idle", {"Idle"}},    {"walk_forward", {"Walk", "Run"}},
    {"walk_backward", {}}, {"jump", {"Jump"}},
    {"duck", {"Crouch"}},  {"die", {"Death"}}};

namespace {

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The first of the model's clips whose name is `wanted`, letter case aside.
const std::string* find_case_blind(const std::vector<std::string>& clips,
                                   const std::string& wanted) {
  const std::string key = lower(wanted);
  for (const std::string& clip : clips)
    if (lower(clip) == key) return &clip;
  return nullptr;
}

}  // namespace

std::map<std::string, std::string> CharacterClips::map_clips(
    const std::vector<std::string>& clips,
    const std::vector<std::pair<std::string, std::string>>& wrapper) {
  std::map<std::string, std::string> mapped;
  for (const auto& [name, common] : COMMON_NAMES) {
    // Searched from the back, so the last entry for a motion wins: of ("idle", "A") and ("idle",
    // "B"), "B" is taken. If the model has no clip called exactly "B", the search goes on by name
    // below and does not return to "A".
    const auto chosen = std::find_if(wrapper.rbegin(), wrapper.rend(),
                                     [&wanted = name](const auto& entry) { return entry.first == wanted; });
    if (chosen != wrapper.rend() &&
        std::find(clips.begin(), clips.end(), chosen->second) != clips.end()) {
      mapped[name] = chosen->second;
      continue;
    }
    const std::string* found = find_case_blind(clips, name);
    for (size_t i = 0; !found && i < common.size(); ++i) found = find_case_blind(clips, common[i]);
    if (found) mapped[name] = *found;
  }
  return mapped;
}

bool CharacterClips::loops(const std::string& name) {
  return name == "idle" || name == "walk_forward" || name == "walk_backward";
}

std::shared_ptr<engine::Animation> CharacterClips::reversed(const engine::Animation& clip) {
  auto out = std::make_shared<engine::Animation>(clip);
  for (engine::AnimationTrack& track : out->tracks) {
    // Each key is mirrored in time: with length 2, keys at 0, 0.5 and 2 become 2, 1.5 and 0, and
    // the reversal below makes them ascend again as 0, 1.5, 2. The values are reversed along with
    // the times so that each key keeps its own value. A key beyond the length is clamped to 0.
    for (double& t : track.times) t = std::max(0.0, clip.length - t);
    std::reverse(track.times.begin(), track.times.end());
    std::reverse(track.vectors.begin(), track.vectors.end());
    std::reverse(track.rotations.begin(), track.rotations.end());
  }
  return out;
}

bool CharacterClips::set_up(engine::AnimationPlayer& player,
                            const std::vector<std::pair<std::string, std::string>>& wrapper) {
  engine::AnimationLibrary& library = player.library();
  const std::vector<std::string> clips = library.animation_names();
  const std::map<std::string, std::string> mapped = map_clips(clips, wrapper);
  if (mapped.empty()) return false;
  // Copies: the model's clips are shared with every other instance of it, and one clip may
  // play two motions that loop differently.
  std::map<std::string, std::shared_ptr<engine::Animation>> chosen;
  for (const auto& [name, clip] : mapped)
    chosen[name] = std::make_shared<engine::Animation>(*library.get_animation(clip));
  // The forward walk still has its travel here; the reversed copy inherits it, and the loop below
  // takes it out of each walk separately.
  if (!chosen.count("walk_backward") && chosen.count("walk_forward"))
    chosen["walk_backward"] = reversed(*chosen["walk_forward"]);
  if (!chosen.count("idle")) {
    // clips.front() exists, because a non-empty mapping needs at least one clip.
    auto still = std::make_shared<engine::Animation>(*library.get_animation(clips.front()));
    still->length = 0.0;
    for (engine::AnimationTrack& track : still->tracks) {
      // The minimum with 1 keeps the first key but never grows an empty array, which would invent
      // a key.
      track.times.resize(std::min<size_t>(track.times.size(), 1));
      track.vectors.resize(std::min<size_t>(track.vectors.size(), 1));
      track.rotations.resize(std::min<size_t>(track.rotations.size(), 1));
    }
    chosen["idle"] = still;
  }
  for (const auto& [name, clip] : chosen) {
    clip->loop = loops(name);
    // A walk that travels would leave the body behind; every bone's travel over the loop
    // is taken out (a bone that comes back to its start has none).
    if (name == "walk_forward" || name == "walk_backward")
      for (engine::AnimationTrack& track : clip->tracks)
        if (track.type == engine::TrackType::POSITION)
          track.vectors = Player::remove_linear_drift(track.vectors, track.times);
  }
  // All old clips go before any new one is added: a model may already use a name such as "idle",
  // and removing afterwards would delete the new clip with it. `clips` is a separate copy of the
  // names, so the removals do not disturb this loop.
  for (const std::string& clip : clips) library.remove_animation(clip);
  for (const std::string& name : NAMES)
    if (chosen.count(name)) library.add_animation(name, chosen[name]);
  player.stop();
  // "idle" is sure to be there: it was either mapped or built from the first clip above.
  player.play("idle");
  return true;
}

}  // namespace game
