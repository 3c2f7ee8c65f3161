/*
 * Shows the bindings as a table of buttons and lets the player replace one by pressing the new
 * input. A button press stores the action and device in _capture; from then on _input looks at
 * events before the buttons do, turns the first fitting one into a binding, hands it to the
 * settings and ends the wait. _refresh draws the button texts from the settings and _capture, so
 * it has to run after either changes. The builder and the panel meet through node names alone,
 * made by button_name.
 */
#include "game/ui/controls_panel.hpp"

#include <SDL_keycode.h>

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/input/binding_names.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

constexpr auto KEYS = BindingDevice::KEYBOARD_MOUSE;
constexpr auto PAD = BindingDevice::GAMEPAD;
constexpr float BINDING_WIDTH = 220.0f;

// Matches on the key code whatever device the wait is for, so Escape on the keyboard also cancels
// a wait for the controller.
bool is_escape(const engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  return key && key->pressed && key->keycode == SDLK_ESCAPE;
}

}  // namespace

ControlsPanel::ControlsPanel(std::string name) : OverlayPanel(std::move(name)) {}

std::string ControlsPanel::button_name(const BindableAction& action, BindingDevice device) {
  return std::string(action.name) + (device == PAD ? "_pad" : "_keys");
}

// Turns an event into a binding for the asked device, or nothing if the event belongs to the other
// device or is a release. Key repeats are left out, so a key still held down from starting the
// wait isn't taken as the answer.
std::optional<engine::Binding> ControlsPanel::offered_binding(const engine::InputEvent& event,
                                                              BindingDevice device) {
  if (device == KEYS) {
    if (const auto* key = event.as<engine::InputEventKey>(); key && key->pressed && !key->echo)
      return engine::KeyBinding{key->keycode};
    // The wheel scrolls the page while it waits; it is no binding.
    if (const auto* mouse = event.as<engine::InputEventMouseButton>();
        mouse && mouse->pressed && mouse->button >= engine::MouseButton::LEFT &&
        mouse->button <= engine::MouseButton::RIGHT)
      return engine::MouseButtonBinding{mouse->button};
    return std::nullopt;
  }
  if (const auto* button = event.as<engine::InputEventJoypadButton>(); button && button->pressed)
    return engine::JoyButtonBinding{button->button};
  // An axis binding keeps the direction, not the strength: a push to -0.8 becomes -1, while 0.3 is
  // under the threshold of 0.6 and counts as drift or a light touch.
  if (const auto* motion = event.as<engine::InputEventJoypadMotion>();
      motion && std::abs(motion->value) >= AXIS_CAPTURE_THRESHOLD)
    return engine::JoyAxisBinding{motion->axis, motion->value > 0.0f ? 1.0f : -1.0f};
  return std::nullopt;
}

Services* ControlsPanel::_services() const {
  return is_inside_tree() ? tree().find<Services>() : nullptr;
}

void ControlsPanel::_ready() {
  OverlayPanel::_ready();
  _message = _find<engine::Label>("MessageLabel");
  // The handlers hold each action by reference, so the list behind actions() must outlive this
  // panel. A button the builder left out is skipped.
  for (const BindableAction& action : InputBindings::actions())
    for (auto device : {KEYS, PAD})
      if (auto* b = _find<engine::Button>(button_name(action, device)))
        b->pressed.connect(*this, [this, &action, device] { _start_capture(action, device); });
  if (auto* reset = _find<engine::Button>("ResetButton"))
    reset->pressed.connect(*this, [this] {
      Services* services = _services();
      if (!services) return;
      _capture.reset();
      services->settings.bindings.reset();
      _say("Every binding is back to its default");
    });
}

// A wait left over from the last visit is dropped, or the first key pressed on the reopened page
// would be bound.
void ControlsPanel::_on_open() {
  _capture.reset();
  _say("");
  _refresh();
}

engine::Control* ControlsPanel::_initial_focus() const {
  return _find<engine::Button>(button_name(InputBindings::actions().front(), KEYS));
}

// Starting a wait replaces one already under way, and the refresh then gives the earlier button
// its binding text back.
void ControlsPanel::_start_capture(const BindableAction& action, BindingDevice device) {
  _capture = Capture{action.name, device};
  _say(format_text(device == PAD ? "Press a controller button for %s, or push a stick"
                                 : "Press a key or click a mouse button for %s",
                   action.caption) +
       " (Esc cancels)");
  _refresh();
}

void ControlsPanel::_say(std::string message) {
  // A single space stands in for no message, so the label keeps a line of text. The label may be
  // missing, as _ready looks it up by name.
  if (_message) _message->set_text(message.empty() ? " " : std::move(message));
}

// While a binding waits, the next press is its, before any button or the game sees it.
void ControlsPanel::_input(engine::InputEvent& event) {
  if (!_capture || !is_visible_in_tree()) return;
  // Tested before the event is offered as a binding, which is why Escape can't be bound from this
  // page.
  if (is_escape(event)) {
    event.handled = true;
    _capture.reset();
    _say("Cancelled: nothing changed");
    _refresh();
    return;
  }
  const std::optional<engine::Binding> binding = offered_binding(event, _capture->device);
  // An event that offers nothing is left unhandled and the wait goes on, so the wheel still
  // reaches the list.
  if (!binding) return;
  event.handled = true;
  Services* services = _services();
  if (!services) return;
  const BindOutcome outcome = services->settings.bindings.bind(_capture->action, *binding);
  // The caption is read while _capture still holds the action; the reset must then come before
  // _refresh, or the button would go on asking for a press.
  const std::string caption = InputBindings::caption(_capture->action);
  _capture.reset();
  // Only a plain BOUND result is worded here; for other kinds the outcome brings its own message.
  _say(outcome.kind == BindOutcome::BOUND
           ? format_text("%s: %s", caption.c_str(), engine::binding_label(*binding).c_str())
           : outcome.message);
  _refresh();
}

void ControlsPanel::_refresh() {
  const Services* services = _services();
  if (!services) return;
  for (const BindableAction& action : InputBindings::actions())
    for (auto device : {KEYS, PAD})
      if (auto* b = _find<engine::Button>(button_name(action, device))) {
        const bool waiting =
            _capture && _capture->action == action.name && _capture->device == device;
        b->set_text(waiting ? "Press\xE2\x80\xA6"
                            : services->settings.bindings.label(action.name, device));
      }
}

std::unique_ptr<ControlsPanel> make_controls_panel() {
  const ScreenStyle st;
  auto panel = std::make_unique<ControlsPanel>();
  // The two steps up to the layout below depend on how deep build_overlay nests this list, so a
  // change of nesting there must be matched here.
  auto* list = build_overlay(*panel, "Controls", 680.0f, 6.0f);
  // The line that says what a binding did, and the reset, stay in view above the list.
  auto* layout = list->parent()->parent();
  auto* message = st.label(*layout, "MessageLabel", 16, ScreenStyle::GOLD);
  message->set_text(" ");
  message->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  message->set_autowrap(true);
  // The message goes to index 1 and the reset button then to index 2, so whatever stands first in
  // the layout stays first and the list moves down.
  layout->move_child(message, 1);
  auto* reset = st.button(*layout, "ResetButton", "Reset to defaults", 16, {220, 36});
  reset->set_size_flags_horizontal(engine::Control::SIZE_SHRINK_CENTER);
  layout->move_child(reset, 2);

  auto* titles = st.row(*list, "ColumnTitles", 8);
  // A width of 0 means the column takes the space left over. The binding columns use the same
  // BINDING_WIDTH as the buttons below, which keeps the titles over them.
  auto title = [&](const char* name, const char* text, float width) {
    auto* l = st.label(*titles, name, 15, ScreenStyle::ACCENT, true);
    l->set_text(text);
    if (width > 0.0f) {
      l->set_custom_minimum_size({width, 0.0f});
      l->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    } else {
      l->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
    }
  };
  title("ActionTitle", "ACTION", 0.0f);
  title("KeysTitle", "KEYBOARD / MOUSE", BINDING_WIDTH);
  title("PadTitle", "CONTROLLER", BINDING_WIDTH);
  for (const BindableAction& action : InputBindings::actions()) {
    auto* row = st.row(*list, std::string(action.name) + "_row", 8);
    auto* caption = st.label(*row, std::string(action.name) + "_label", 17);
    caption->set_text(action.caption);
    caption->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
    caption->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    // The buttons start without text; _refresh fills them in. Their names must come from
    // button_name, since _ready finds them by it.
    for (auto device : {KEYS, PAD})
      st.button(*row, ControlsPanel::button_name(action, device), "", 16, {BINDING_WIDTH, 34});
  }
  return panel;
}

}  // namespace game
