#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/input_bindings.hpp"
#include "game/ui/overlay_panel.hpp"

namespace engine {
class Label;
class SceneTree;
}  // namespace engine

namespace game {

class Services;

// The Controls page of the Options screen: every bindable action with its keyboard-or-mouse
// and its controller binding. A press on a binding waits for the new key, mouse button or
// controller button (or stick or trigger pushed); Escape cancels the wait. What the binding
// did, swapped or refused, shows on "MessageLabel". "ResetButton" puts every binding back.
// The bindings are the player's settings: the file keeps them, the game answers them from
// the next frame on.
class ControlsPanel : public OverlayPanel {
 public:
  // How far a stick or trigger must be pushed to count as the one meant.
  static constexpr float AXIS_CAPTURE_THRESHOLD = 0.6f;

  explicit ControlsPanel(std::string name = "ControlsPanel");

  // The names of an action's two binding buttons.
  static std::string button_name(const BindableAction& action, BindingDevice device);
  // The binding an event offers to a wait for that device, if any.
  static std::optional<engine::Binding> offered_binding(const engine::InputEvent& event,
                                                        BindingDevice device);

  // The wait under way, if any.
  bool capturing() const { return _capture.has_value(); }

 protected:
  void _ready() override;
  void _input(engine::InputEvent& event) override;
  void _on_open() override;
  void _refresh() override;
  engine::Control* _initial_focus() const override;

 private:
  struct Capture {
    std::string action;
    BindingDevice device;
  };
  Services* _services() const;
  void _start_capture(const BindableAction& action, BindingDevice device);
  void _say(std::string message);

  std::optional<Capture> _capture;
  engine::Label* _message = nullptr;
};

// The page, hidden; a row per bindable action under a line of column titles.
std::unique_ptr<ControlsPanel> make_controls_panel();

}  // namespace game
