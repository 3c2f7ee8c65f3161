#include "game/ui/options_panel.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/services.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

// A step on a grid from `lo`, so that repeated steps never drift off the grid.
float grid_step(float value, int step, float size, float lo, float hi) {
  const float index = std::round((value - lo) / size) + static_cast<float>(step);
  return std::clamp(lo + index * size, lo, hi);
}

// A short effect that every content set has: the countdown's tick.
constexpr const char* SOUND_CHECK_CATEGORY = "countdown_tick";

const char* on_off(bool on) { return on ? "On" : "Off"; }

struct Stepper {
  const char* name;  // the row's label and buttons are named after it
  const char* caption;
};
constexpr Stepper STEPPERS[] = {
    {"MasterVolume", "Master volume"},      {"MusicVolume", "Music volume"},
    {"EffectsVolume", "Effects volume"},    {"MouseSensitivity", "Mouse sensitivity"},
    {"FieldOfView", "Field of view"},
};

}  // namespace

OptionsPanel::OptionsPanel(std::string name) : engine::Control(std::move(name)) {}

float OptionsPanel::step_volume(float volume, int step) {
  return grid_step(volume, step, GameOptions::VOLUME_STEP, 0.0f, 1.0f);
}

float OptionsPanel::step_sensitivity(float sensitivity, int step) {
  return grid_step(sensitivity, step, GameOptions::SENSITIVITY_STEP, GameOptions::SENSITIVITY_MIN,
                   GameOptions::SENSITIVITY_MAX);
}

float OptionsPanel::step_field_of_view(float degrees, int step) {
  return grid_step(degrees, step, GameOptions::FOV_STEP, GameOptions::FOV_MIN,
                   GameOptions::FOV_MAX);
}

std::string OptionsPanel::volume_text(float volume) {
  return format_text("%d%%", static_cast<int>(std::lround(volume * 100.0f)));
}

std::string OptionsPanel::sensitivity_text(float sensitivity) {
  return format_text("x%.2f", sensitivity);
}

std::string OptionsPanel::field_of_view_text(float degrees) {
  return format_text("%.0f\xC2\xB0", degrees);
}

Services* OptionsPanel::_services() const {
  return is_inside_tree() ? tree().find<Services>() : nullptr;
}

void OptionsPanel::_on_press(const char* button, void (*change)(GameOptions&), bool sound_check) {
  auto* b = find_named<engine::Button>(*this, button);
  if (!b) return;
  b->pressed.connect(*this, [this, change, sound_check] {
    Services* services = _services();
    if (!services) return;
    change(services->settings.options);
    services->apply_options();
    // The new level, heard at once.
    if (sound_check) services->sound_effects.play(SOUND_CHECK_CATEGORY);
    _update_texts();
  });
}

void OptionsPanel::_ready() {
  using O = GameOptions;
  _on_press("MasterVolumeDown", [](O& o) { o.master_volume = step_volume(o.master_volume, -1); }, true);
  _on_press("MasterVolumeUp", [](O& o) { o.master_volume = step_volume(o.master_volume, 1); }, true);
  _on_press("MusicVolumeDown", [](O& o) { o.music_volume = step_volume(o.music_volume, -1); });
  _on_press("MusicVolumeUp", [](O& o) { o.music_volume = step_volume(o.music_volume, 1); });
  _on_press("EffectsVolumeDown", [](O& o) { o.effects_volume = step_volume(o.effects_volume, -1); }, true);
  _on_press("EffectsVolumeUp", [](O& o) { o.effects_volume = step_volume(o.effects_volume, 1); }, true);
  _on_press("MouseSensitivityDown",
            [](O& o) { o.mouse_sensitivity = step_sensitivity(o.mouse_sensitivity, -1); });
  _on_press("MouseSensitivityUp",
            [](O& o) { o.mouse_sensitivity = step_sensitivity(o.mouse_sensitivity, 1); });
  _on_press("FieldOfViewDown", [](O& o) { o.field_of_view = step_field_of_view(o.field_of_view, -1); });
  _on_press("FieldOfViewUp", [](O& o) { o.field_of_view = step_field_of_view(o.field_of_view, 1); });
  _on_press("InvertLookButton", [](O& o) { o.invert_look = !o.invert_look; });
  _on_press("FullscreenButton", [](O& o) { o.fullscreen = !o.fullscreen; });
  _on_press("TouchControlsButton", [](O& o) { o.touch_controls = !o.touch_controls; });
  _on_press("FrameTimeButton", [](O& o) { o.show_frame_time = !o.show_frame_time; });
  if (auto* back = find_named<engine::Button>(*this, "BackButton"))
    back->pressed.connect(*this, [this] { back_pressed.emit(); });
  if (auto* backdrop = find_named<engine::Control>(*this, "Backdrop"))
    backdrop->gui_input.connect(*this, [this](engine::InputEvent& event) {
      const auto* mb = event.as<engine::InputEventMouseButton>();
      const auto* touch = event.as<engine::InputEventScreenTouch>();
      if ((mb && mb->pressed && mb->button == engine::MouseButton::LEFT) ||
          (touch && touch->pressed))
        back_pressed.emit();
    });
}

void OptionsPanel::_gui_input(engine::InputEvent& event) {
  if (event.is_action_pressed("ui_cancel", tree().input().map())) {
    accept_event(event);
    back_pressed.emit();
  }
}

void OptionsPanel::_process(double /*delta*/) {
  // F3 and F11 switch two of the options from outside.
  if (visible()) _update_texts();
}

void OptionsPanel::_update_texts() {
  const Services* services = _services();
  if (!services) return;
  const GameOptions& o = services->settings.options;
  auto set = [this](const char* name, const std::string& text) {
    if (auto* c = find_named<engine::Label>(*this, name)) {
      c->set_text(text);
    } else if (auto* b = find_named<engine::Button>(*this, name)) {
      b->set_text(text);
    }
  };
  set("MasterVolumeValue", volume_text(o.master_volume));
  set("MusicVolumeValue", volume_text(o.music_volume));
  set("EffectsVolumeValue", volume_text(o.effects_volume));
  set("MouseSensitivityValue", sensitivity_text(o.mouse_sensitivity));
  set("FieldOfViewValue", field_of_view_text(o.field_of_view));
  set("InvertLookButton", format_text("Invert vertical look: %s", on_off(o.invert_look)));
  set("FullscreenButton", format_text("Full screen: %s", on_off(o.fullscreen)));
  set("TouchControlsButton",
      format_text("Touch controls: %s", o.touch_controls ? "Always" : "Never"));
  set("FrameTimeButton", format_text("Show frame time: %s", on_off(o.show_frame_time)));
}

void OptionsPanel::open() {
  _update_texts();
  show();
  if (auto* first = find_named<engine::Button>(*this, "MasterVolumeDown")) first->grab_focus();
}

void OptionsPanel::close() { hide(); }

std::unique_ptr<OptionsPanel> make_options_panel(engine::SceneTree& /*tree*/) {
  const ScreenStyle st;
  auto panel = std::make_unique<OptionsPanel>();
  auto* layout = st.modal(*panel, 10);
  layout->set_custom_minimum_size({560.0f, 0.0f});
  auto* title = st.label(*layout, "TitleLabel", 28, ScreenStyle::HEADING, true);
  title->set_text("Options");
  title->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);

  for (const Stepper& s : STEPPERS) {
    const std::string name = s.name;
    auto* row = st.row(*layout, name + "Row", 8);
    auto* caption = st.label(*row, name + "Label", 18);
    caption->set_text(s.caption);
    caption->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
    caption->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    st.button(*row, name + "Down", "\xE2\x88\x92", 20, {48, 40});
    auto* value = st.label(*row, name + "Value", 18, ScreenStyle::GOLD, true);
    value->set_custom_minimum_size({80.0f, 0.0f});
    value->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    value->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    st.button(*row, name + "Up", "+", 20, {48, 40});
  }
  st.gap(*layout, "SwitchesGap", 4);
  for (auto [row_name, left, right] :
       {std::tuple{"SwitchesTop", "InvertLookButton", "FullscreenButton"},
        std::tuple{"SwitchesBottom", "TouchControlsButton", "FrameTimeButton"}}) {
    auto* row = st.row(*layout, row_name, 8);
    for (const char* name : {left, right}) {
      auto* b = st.button(*row, name, name, 16, {0, 40});
      b->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
    }
  }
  st.gap(*layout, "BackGap", 4);
  st.button(*layout, "BackButton", "Back", 20, {0, 44});
  return panel;
}

}  // namespace game
