/*
 * Samples keyframe tracks and writes the resulting pose onto scene nodes. Tracks are first
 * resolved to nodes by name, once, and the list is then handed back for each time to be applied.
 * The samplers share one search for the surrounding keys, and a weight of zero from it means that
 * the next key must not be read.
 */
#include "engine/animation/animation.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/core/node3d.hpp"

namespace engine {
namespace {

// The key before the time and the weight of the one after it.
std::pair<size_t, float> bracket(const std::vector<double>& times, double time) {
  // Times outside the keys hold the end key with weight 0. In between, keys at 0, 1 and 3 s and a
  // time of 1.5 s give key 1 and weight 0.25. A non-zero weight therefore guarantees that a
  // following key exists.
  if (times.size() < 2 || time <= times.front()) return {0, 0.0f};
  if (time >= times.back()) return {times.size() - 1, 0.0f};
  const size_t after = std::upper_bound(times.begin(), times.end(), time) - times.begin();
  const size_t before = after - 1;
  const double span = times[after] - times[before];
  return {before, span > 0.0 ? static_cast<float>((time - times[before]) / span) : 0.0f};
}

// Depth first, without testing the starting node itself. A node with the right name that is not a
// Node3D is passed over, but its children are still searched.
Node3D* find_named(Node& node, const std::string& name) {
  for (size_t i = 0; i < node.child_count(); ++i) {
    Node* c = node.child(i);
    if (c->name() == name)
      if (auto* n3 = dynamic_cast<Node3D*>(c)) return n3;
    if (Node3D* found = find_named(*c, name)) return found;
  }
  return nullptr;
}

}  // namespace

int Animation::find_track(std::string_view path_part, TrackType type) const {
  for (size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].type == type && tracks[i].path.find(path_part) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}

glm::vec3 Animation::sample_vector(const AnimationTrack& track, double time) {
  if (track.vectors.empty()) return glm::vec3(0.0f);
  const auto [i, t] = bracket(track.times, time);
  // Returns before index i + 1 is touched, which would be past the end on the last key.
  if (t == 0.0f) return track.vectors[i];
  return glm::mix(track.vectors[i], track.vectors[i + 1], t);
}

glm::quat Animation::sample_rotation(const AnimationTrack& track, double time) {
  if (track.rotations.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const auto [i, t] = bracket(track.times, time);
  // Keys come from model files as they were written, not always of unit length: the sample
  // is, on a key as between two, or the bone would be scaled with its turn.
  if (t == 0.0f) return glm::normalize(track.rotations[i]);
  return glm::normalize(glm::slerp(track.rotations[i], track.rotations[i + 1], t));
}

// Keeps an empty entry for a track without a node, since apply() pairs tracks and targets by
// index.
std::vector<NodeRef<Node3D>> Animation::resolve(Node& root) const {
  std::vector<NodeRef<Node3D>> targets;
  targets.reserve(tracks.size());
  for (const AnimationTrack& track : tracks) targets.push_back(find_named(root, track.path));
  return targets;
}

void Animation::apply(const std::vector<NodeRef<Node3D>>& targets, double time) const {
  for (size_t i = 0; i < tracks.size() && i < targets.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    Node3D* target = targets[i].get();
    // A track without keys leaves its property as it is, rather than setting it to the samplers'
    // fallback, which for a scale would be zero.
    if (track.times.empty() || !target) continue;
    switch (track.type) {
      case TrackType::POSITION:
        target->position = sample_vector(track, time);
        break;
      case TrackType::ROTATION:
        target->rotation = sample_rotation(track, time);
        break;
      case TrackType::SCALE:
        target->scale = sample_vector(track, time);
        break;
    }
  }
}

}  // namespace engine
