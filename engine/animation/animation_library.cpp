/*
 * Keeps clips in a plain list of name and pointer pairs, searched from the front, so the order of
 * adding is preserved. Adding and renaming together keep names unique.
 */
#include "engine/animation/animation_library.hpp"

#include <algorithm>

namespace engine {

void AnimationLibrary::add_animation(const std::string& name,
                                     std::shared_ptr<Animation> animation) {
  for (auto& [n, clip] : _clips)
    if (n == name) {
      clip = std::move(animation);
      return;
    }
  _clips.emplace_back(name, std::move(animation));
}

// Renaming a clip to its own name also returns false, because the target name is taken.
bool AnimationLibrary::rename_animation(const std::string& from, const std::string& to) {
  if (has_animation(to)) return false;
  for (auto& entry : _clips)
    if (entry.first == from) {
      entry.first = to;
      return true;
    }
  return false;
}

// Drops only this library's share; a clip held elsewhere lives on.
void AnimationLibrary::remove_animation(const std::string& name) {
  std::erase_if(_clips, [&](const auto& entry) { return entry.first == name; });
}

std::shared_ptr<Animation> AnimationLibrary::get_animation(const std::string& name) const {
  for (const auto& [n, clip] : _clips)
    if (n == name) return clip;
  return nullptr;
}

std::vector<std::string> AnimationLibrary::animation_names() const {
  std::vector<std::string> names;
  for (const auto& entry : _clips) names.push_back(entry.first);
  return names;
}

}  // namespace engine
