#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/overlay_panel.hpp"

namespace engine {
class SceneTree;
}  // namespace engine

namespace game {

struct GameOptions;
class Services;

// The Options screen, reached from the home screen and the pause menu: a scrolling list of
// rows in sections, one row per option of GameOptions. Each press changes the player's
// options at once (a volume step is heard at once) and the settings file keeps them.
// Worked with the mouse, the keyboard and a controller (its focus moves between the
// buttons and the list scrolls to it; Escape or B goes back) and by touch.
class OptionsPanel : public OverlayPanel {
 public:
  // A row of the list. A stepper shows "<name>Label", "<name>Down", "<name>Value" and
  // "<name>Up" and changes by -1 or +1; a switch is one button "<name>Button" reading
  // "<caption>: <value>" that steps by +1 (two values flip, more values go round).
  struct Row {
    enum Kind { STEPPER, SWITCH };
    std::string section;  // a heading starts wherever the section changes
    std::string name;
    std::string caption;
    Kind kind;
    std::function<void(GameOptions&, int step)> change;
    std::function<std::string(const GameOptions&)> value;
    bool sound_check = false;  // the new level is heard at once
  };
  // Every row, in the order shown: a new option is one more entry here.
  static const std::vector<Row>& rows();

  explicit OptionsPanel(std::string name = "OptionsPanel");

  // One step of each option, within its range; the texts of their values.
  static float step_volume(float volume, int step);
  static float step_sensitivity(float sensitivity, int step);
  static float step_field_of_view(float degrees, int step);
  static float step_interface_size(float size, int step);
  static std::string volume_text(float volume);
  static std::string sensitivity_text(float sensitivity);
  static std::string field_of_view_text(float degrees);

 protected:
  void _ready() override;
  // The options open on their own page, never on the Controls page left open last time.
  void _on_open() override;
  // F3 and F11 switch two of the options from outside, so the texts follow every frame.
  void _refresh() override;
  engine::Control* _initial_focus() const override;

 private:
  Services* _services() const;
  void _change(const Row& row, int step);
};

// The overlay with a heading per section and a row per option. Hidden.
std::unique_ptr<OptionsPanel> make_options_panel(engine::SceneTree& tree);

}  // namespace game
