#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node_ref.hpp"

namespace engine {

class Node;
class Node3D;

enum class TrackType { POSITION, ROTATION, SCALE };

// The keys of one property of one node. The path is the name of the node it moves, looked
// up under the animation player's root, as a rig's bones are named once in a model.
struct AnimationTrack {
  std::string path;
  TrackType type = TrackType::POSITION;
  std::vector<double> times;         // seconds, ascending
  std::vector<glm::vec3> vectors;    // POSITION and SCALE keys
  std::vector<glm::quat> rotations;  // ROTATION keys
  size_t key_count() const { return times.size(); }
};

// A clip: tracks over a length in seconds. Positions and scales interpolate linearly,
// rotations by slerp; before the first key and after the last the end keys hold.
class Animation {
 public:
  double length = 0.0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // The first track of the type whose path contains the text; -1 if none.
  int find_track(std::string_view path_part, TrackType type) const;
  // The node each track moves, in track order (empty where the root holds none).
  std::vector<NodeRef<Node3D>> resolve(Node& root) const;
  // The pose at a time (seconds, already wrapped or clamped) put on the resolved nodes that
  // are still there.
  void apply(const std::vector<NodeRef<Node3D>>& targets, double time) const;

  static glm::vec3 sample_vector(const AnimationTrack& track, double time);
  static glm::quat sample_rotation(const AnimationTrack& track, double time);
};

}  // namespace engine
