#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class SceneTree;
}  // namespace engine

namespace game {

struct GameOptions;
class Services;

// The Options screen, reached from the home screen and the pause menu: the three volumes,
// mouse sensitivity, inverted vertical look, field of view, full screen, the on-screen
// touch controls and the frame-time readout. Each press changes the player's options at
// once (a volume step is heard at once) and the settings file keeps them. Worked with the
// mouse, the keyboard and a controller (its focus moves between the buttons; Escape or B
// goes back) and by touch.
class OptionsPanel : public engine::Control {
 public:
  explicit OptionsPanel(std::string name = "OptionsPanel");

  engine::Signal<> back_pressed;

  // Shows the panel and focuses the first step button.
  void open();
  void close();

  // One step of each option, within its range; the texts of their values.
  static float step_volume(float volume, int step);
  static float step_sensitivity(float sensitivity, int step);
  static float step_field_of_view(float degrees, int step);
  static std::string volume_text(float volume);
  static std::string sensitivity_text(float sensitivity);
  static std::string field_of_view_text(float degrees);

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  Services* _services() const;
  // Connects a button to a change of the options, put into effect at once.
  void _on_press(const char* button, void (*change)(GameOptions&), bool sound_check = false);
  void _update_texts();
};

// The panel centred over a dimmed screen: a title, a row per option and BackButton. Hidden.
std::unique_ptr<OptionsPanel> make_options_panel(engine::SceneTree& tree);

}  // namespace game
