#pragma once
#include <string>

#include "engine/ui/control.hpp"

namespace game {

// An on-screen action button (jump, duck, sprint). In hold mode it is active while a
// finger (or the left mouse button, as index -2) holds it; in toggle mode each press
// flips it. Every press is also remembered until read. It takes its events before the
// rest of the game does.
class TouchActionButton : public engine::Control {
 public:
  static constexpr int NO_TOUCH = -1;
  static constexpr int MOUSE_TOUCH = -2;
  static constexpr int LABEL_FONT_SIZE = 24;

  explicit TouchActionButton(std::string name = "TouchActionButton", std::string label_text = "",
                             bool toggle_mode = false);

  const std::string& label_text() const { return _label_text; }
  void set_label_text(std::string text) { _label_text = std::move(text); }
  bool toggle_mode() const { return _toggle_mode; }
  void set_toggle_mode(bool toggle) { _toggle_mode = toggle; }

  bool is_active() const { return _active; }
  // Whether it was pressed since the last call.
  bool consume_just_pressed();
  int touch_index() const { return _touch_index; }

 protected:
  void _input(engine::InputEvent& event) override;
  void _draw(engine::Canvas& canvas) override;
  void _visibility_changed() override;

 private:
  void _on_press(int index);
  void _on_release();
  void _set_active(bool active);
  bool _contains(glm::vec2 screen_point) const;

  std::string _label_text;
  bool _toggle_mode;
  bool _active = false;
  int _touch_index = NO_TOUCH;
  bool _just_pressed = false;
};

}  // namespace game
