/*
 * Keeps the clip lists of one content root and picks from them by remembered index. Callers ask
 * has_clips before pick, and decide on cooldowns themselves from the times stored here.
 */
#include "game/audio/category_picks.hpp"

#include "game/audio/voice_over.hpp"

namespace game {

void CategoryPicks::rebuild(const engine::Resources& resources, const std::string& root) {
  // Last picks and times outlive a rebuild; a last index past the end of a shortened list counts
  // as none in pick_index.
  _index.clear();
  for (const auto& category : VoiceOver::discover_categories(resources, root))
    _index[category] = VoiceOver::scan_category(resources, root, category);
}

bool CategoryPicks::has_clips(const std::string& category) const {
  auto it = _index.find(category);
  return it != _index.end() && !it->second.empty();
}

double CategoryPicks::last_played_at(const std::string& category) const {
  auto it = _last_played_at.find(category);
  return it == _last_played_at.end() ? VoiceOver::NEVER_PLAYED : it->second;
}

void CategoryPicks::set_played_at(const std::string& category, double now) {
  _last_played_at[category] = now;
}

const std::string& CategoryPicks::pick(const std::string& category, double roll) {
  // at() throws for an unknown category, and an empty list would yield index -1, hence has_clips
  // beforehand.
  const auto& clips = _index.at(category);
  auto last = _last_index.find(category);
  const int index = VoiceOver::pick_index(static_cast<int>(clips.size()),
                                          last == _last_index.end() ? -1 : last->second, roll);
  _last_index[category] = index;
  return clips[static_cast<size_t>(index)];
}

}  // namespace game
