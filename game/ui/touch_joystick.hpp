#pragma once
#include <glm/glm.hpp>

#include "engine/ui/control.hpp"

namespace game {

// An on-screen analogue stick. A finger (or the left mouse button, as index -2) that
// presses inside the rectangle holds it; the knob follows that pointer, also outside the
// rectangle, until it lets go. It takes its events before the rest of the game does.
class TouchJoystick : public engine::Control {
 public:
  static constexpr float BASE_RADIUS = 85.0f;
  static constexpr float KNOB_RADIUS = 38.0f;
  static constexpr float MAX_KNOB_OFFSET = BASE_RADIUS - KNOB_RADIUS * 0.5f;
  static constexpr int NO_TOUCH = -1;
  static constexpr int MOUSE_TOUCH = -2;

  explicit TouchJoystick(std::string name = "TouchJoystick");

  // x to the right, y downward on the screen, length at most 1.
  glm::vec2 axis() const { return _axis; }
  glm::vec2 knob_offset() const { return _knob_offset; }
  int active_touch_index() const { return _active_touch_index; }

  // The offset when it is no longer than max_length, else cut to that length.
  static glm::vec2 clamp_offset(glm::vec2 offset, float max_length);

 protected:
  void _input(engine::InputEvent& event) override;
  void _draw(engine::Canvas& canvas) override;
  // Hidden, it lets go, so a stick that disappears under a finger stops the player.
  void _visibility_changed() override;

 private:
  void _update_knob(glm::vec2 screen_point);
  void _reset();
  bool _contains(glm::vec2 screen_point) const;

  glm::vec2 _axis{0.0f};
  int _active_touch_index = NO_TOUCH;
  glm::vec2 _knob_offset{0.0f};
};

}  // namespace game
