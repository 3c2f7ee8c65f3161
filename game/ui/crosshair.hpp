#pragma once
#include "engine/ui/control.hpp"

namespace game {

// A small cross at the middle of the screen, where the view aims: light bars on a dark
// outline, so it reads on bright and dark room skins alike. It never takes the pointer.
class Crosshair : public engine::Control {
 public:
  static constexpr float ARM_LENGTH = 9.0f;
  static constexpr float ARM_WIDTH = 2.0f;
  // The empty middle, so the cross never hides what it points at.
  static constexpr float GAP = 4.0f;
  static constexpr float OUTLINE = 1.5f;
  static constexpr glm::vec4 FILL{1.0f, 1.0f, 1.0f, 0.95f};
  static constexpr glm::vec4 EDGE{0.0f, 0.0f, 0.0f, 0.8f};

  explicit Crosshair(std::string name = "Crosshair");

 protected:
  void _draw(engine::Canvas& canvas) override;
};

}  // namespace game
