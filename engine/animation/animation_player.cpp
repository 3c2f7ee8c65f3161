/*
 * Plays one named clip at a time on the nodes below its parent. Starting, seeking and the
 * per-frame update all set a position and go through the same step, which finds the clip by name
 * and applies its pose.
 */
#include "engine/animation/animation_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node3d.hpp"

namespace engine {

const AnimationLibrary* AnimationPlayer::find_library(const std::string& name) const {
  auto it = _libraries.find(name);
  return it == _libraries.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationPlayer::animation_names() const {
  std::vector<std::string> names;
  for (const auto& [lib, library] : _libraries)
    for (const std::string& clip : library.animation_names())
      names.push_back(lib.empty() ? clip : lib + "/" + clip);
  return names;
}

std::shared_ptr<Animation> AnimationPlayer::get_animation(const std::string& name) const {
  // Only the first slash splits: "a/b/c" is clip "b/c" in library "a". Without one, the library
  // with the empty name is searched.
  const size_t slash = name.find('/');
  const std::string lib = slash == std::string::npos ? "" : name.substr(0, slash);
  const AnimationLibrary* library = find_library(lib);
  if (!library) return nullptr;
  return library->get_animation(slash == std::string::npos ? name : name.substr(slash + 1));
}

void AnimationPlayer::play(const std::string& name) {
  // Asking for the current clip again does not restart it, so this can be called every frame.
  if (name == _current || !has_animation(name)) return;
  _current = name;
  _position = 0.0;
  _apply_current();
}

void AnimationPlayer::seek(double seconds, bool update) {
  _position = seconds;
  if (update) _apply_current();
}

// The nodes keep their last pose.
void AnimationPlayer::stop() {
  _current.clear();
  _position = 0.0;
}

double AnimationPlayer::advance(double position, double delta, double length, bool loop) {
  const double t = position + delta;
  if (length <= 0.0) return 0.0;
  // The second fmod brings negative times back into range: -0.25 in a 2 s clip becomes 1.75.
  if (loop) return std::fmod(std::fmod(t, length) + length, length);
  return std::clamp(t, 0.0, length);
}

void AnimationPlayer::_process(double delta) {
  if (_current.empty()) return;
  const std::shared_ptr<Animation> clip = get_animation(_current);
  if (!clip) return;
  _position = advance(_position, delta * speed_scale, clip->length, clip->loop);
  _apply_current();
}

void AnimationPlayer::_apply_current() {
  const std::shared_ptr<Animation> clip = get_animation(_current);
  Node* root = parent();
  if (!clip || !root) return;
  // Resolving walks the tree for each track, so the targets are kept until the clip or its track
  // count changes.
  if (_resolved_for != clip || _targets.size() != clip->tracks.size()) {
    _targets = clip->resolve(*root);
    _resolved_for = clip;
  }
  clip->apply(_targets, _position);
}

}  // namespace engine
