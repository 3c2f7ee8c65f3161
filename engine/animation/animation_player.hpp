#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_library.hpp"
#include "engine/core/node.hpp"

namespace engine {

class Node3D;

// Plays the clips of its libraries on the nodes under its parent (the root), one at a time,
// advancing every frame. The default library has the empty name.
class AnimationPlayer : public Node {
 public:
  explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

  AnimationLibrary& library(const std::string& name = "") { return _libraries[name]; }
  const AnimationLibrary* find_library(const std::string& name) const;
  // Every clip of every library, the default library's first ("lib/clip" for the others).
  std::vector<std::string> animation_names() const;
  bool has_animation(const std::string& name) const { return get_animation(name) != nullptr; }
  std::shared_ptr<Animation> get_animation(const std::string& name) const;

  // Starts a clip at its beginning with its pose applied at once; the clip already playing
  // goes on where it is. An unknown name changes nothing.
  void play(const std::string& name);
  // Moves the current clip to a time (seconds) and, by default, applies that pose now.
  void seek(double seconds, bool update = true);
  // Ends the playing; the nodes keep the pose they have.
  void stop();

  bool is_playing() const { return !_current.empty(); }
  const std::string& current_animation() const { return _current; }
  double current_position() const { return _position; }
  // Seconds of clip per second of game time.
  double speed_scale = 1.0;

  // The time of a clip after moving by delta: wrapped into the length when it loops,
  // otherwise held at the ends.
  static double advance(double position, double delta, double length, bool loop);

 protected:
  void _process(double delta) override;

 private:
  void _apply_current();

  std::map<std::string, AnimationLibrary> _libraries{{"", AnimationLibrary{}}};
  std::string _current;
  double _position = 0.0;
  // The nodes the current clip moves, found once per clip.
  std::shared_ptr<const Animation> _resolved_for;
  std::vector<NodeRef<Node3D>> _targets;
};

}  // namespace engine
