#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation.hpp"

namespace engine {

// Named clips in the order they were added. Clips are shared: adding one under a second
// name, or into another library, shows the same keys.
class AnimationLibrary {
 public:
  // Replaces a clip of the same name in its place.
  void add_animation(const std::string& name, std::shared_ptr<Animation> animation);
  // False if there is no clip `from` or a clip `to` exists already.
  bool rename_animation(const std::string& from, const std::string& to);
  void remove_animation(const std::string& name);
  bool has_animation(const std::string& name) const { return get_animation(name) != nullptr; }
  std::shared_ptr<Animation> get_animation(const std::string& name) const;
  std::vector<std::string> animation_names() const;
  bool empty() const { return _clips.empty(); }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<Animation>>> _clips;
};

}  // namespace engine
