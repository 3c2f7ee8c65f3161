/*
 * Lets the player change the game's options, driven by one table. Each entry of rows() holds its
 * section, its name, a function that changes the option and one that words its value;
 * make_options_panel() builds the controls from it, _ready() connects them and _refresh() writes
 * their texts. They meet through child names made of the row's name and a suffix such as "Down",
 * "Value" or "Button". A press goes through _change(), which edits the shared settings in place,
 * applies them and redraws the rows.
 */
#include "game/ui/options_panel.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/services.hpp"
#include "game/ui/controls_panel.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

// A step on a grid from `lo`, so that repeated steps never drift off the grid.
float grid_step(float value, int step, float size, float lo, float hi) {
  // The value is first rounded to its nearest grid index and then moved. With lo 0 and size 0.1,
  // 0.58 is index 6, so a step up gives 0.7 and a step down 0.5. The size must not be zero.
  const float index = std::round((value - lo) / size) + static_cast<float>(step);
  // At an end of the range a further step leaves the value at that end. If hi is off the grid, the
  // last step up is shortened to land on it.
  return std::clamp(lo + index * size, lo, hi);
}

// A section's heading is named after its words, "Look and view" -> "LookAndViewHeading".
std::string heading_name(const std::string& section) {
  // Spaces are dropped and the letter after each becomes a capital; the other letters stay as they
  // are. The result names the heading, and with "Gap" added, the space above it.
  std::string name;
  bool word_start = true;
  for (char c : section) {
    if (c == ' ') {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return name + "Heading";
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper() is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A short effect that every content set has: the countdown's tick.
constexpr const char* SOUND_CHECK_CATEGORY = "countdown_tick";

std::string on_off(bool on) {
  return on ? "On" : "Off";
}

using O = GameOptions;
using Row = OptionsPanel::Row;

// The member pointer lets one pair of functions serve any volume in GameOptions. With sound_check
// set, _change() plays a short sound after each step, so that the player can hear the new level.
Row volume_row(const char* name, const char* caption, float O::*volume, bool sound_check) {
  return {"Sound",
          name,
          caption,
          Row::STEPPER,
          [volume](O& o, int step) { o.*volume = OptionsPanel::step_volume(o.*volume, step); },
          [volume](const O& o) { return OptionsPanel::volume_text(o.*volume); },
          sound_check};
}

// A switch has one button and flips on each press, so the step it receives is ignored.
Row switch_row(const char* section, const char* name, const char* caption, bool O::*flag) {
  return {section,
          name,
          caption,
          Row::SWITCH,
          [flag](O& o, int) { o.*flag = !(o.*flag); },
          [flag](const O& o) { return on_off(o.*flag); }};
}

// Works like switch_row(), but its two states read "Toggle" for true and "Hold" for false.
Row hold_or_toggle_row(const char* name, const char* caption, bool O::*toggle) {
  return {"Controls",
          name,
          caption,
          Row::SWITCH,
          [toggle](O& o, int) { o.*toggle = !(o.*toggle); },
          [toggle](const O& o) { return std::string(o.*toggle ? "Toggle" : "Hold"); }};
}

}  // namespace

const std::vector<Row>& OptionsPanel::rows() {
  // Built once and never changed, so the references to rows that _ready() captures stay valid.
  // Keep a section's rows together: make_options_panel() starts a heading whenever the section
  // differs from the row before, and a split section would get two headings of the same name. Each
  // row's name must be unique, as the child names come from it.
  static const std::vector<Row> ROWS{
      volume_row("MasterVolume", "Master volume", &O::master_volume, true),
      volume_row("MusicVolume", "Music volume", &O::music_volume, false),
      volume_row("EffectsVolume", "Effects volume", &O::effects_volume, true),
      switch_row("Sound", "Captions", "Captions", &O::captions),
      {"Look and view", "MouseSensitivity", "Mouse sensitivity", Row::STEPPER,
       [](O& o, int step) { o.mouse_sensitivity = step_sensitivity(o.mouse_sensitivity, step); },
       [](const O& o) { return sensitivity_text(o.mouse_sensitivity); }},
      {"Look and view", "VerticalSensitivity", "Vertical sensitivity", Row::STEPPER,
       [](O& o, int step) {
         o.vertical_sensitivity = step_sensitivity(o.vertical_sensitivity, step);
       },
       [](const O& o) { return sensitivity_text(o.vertical_sensitivity); }},
      switch_row("Look and view", "InvertLook", "Invert vertical look", &O::invert_look),
      {"Look and view", "MouseLook", "Mouse look", Row::SWITCH,
       [](O& o, int) { o.mouse_look_captured_only = !o.mouse_look_captured_only; },
       [](const O& o) {
         return std::string(o.mouse_look_captured_only ? "Only while captured" : "Always");
       }},
      {"Look and view", "FieldOfView", "Field of view", Row::STEPPER,
       [](O& o, int step) { o.field_of_view = step_field_of_view(o.field_of_view, step); },
       [](const O& o) { return field_of_view_text(o.field_of_view); }},
      switch_row("Display", "Fullscreen", "Full screen", &O::fullscreen),
      {"Display", "InterfaceSize", "Interface size", Row::STEPPER,
       [](O& o, int step) { o.interface_size = step_interface_size(o.interface_size, step); },
       [](const O& o) { return format_text("%.0f%%", o.interface_size * 100.0f); }},
      {"Display", "TouchControls", "Touch controls", Row::SWITCH,
       [](O& o, int) { o.touch_controls = O::next_touch_controls(o.touch_controls); },
       [](const O& o) { return std::string(O::touch_controls_name(o.touch_controls)); }},
      switch_row("Display", "FrameTime", "Show frame time", &O::show_frame_time),
      switch_row("Accessibility", "ReduceMotion", "Reduce motion", &O::reduce_motion),
      switch_row("Accessibility", "ReduceFlashing", "Reduce flashing", &O::reduce_flashing),
      {"Accessibility", "ColourVision", "Colour vision", Row::SWITCH,
       [](O& o, int) { o.colour_vision = ColourPalette::next(o.colour_vision); },
       [](const O& o) { return std::string(ColourPalette::name(o.colour_vision)); }},
      // Last: the Controls page's button closes this section.
      hold_or_toggle_row("SprintMode", "Sprint", &O::toggle_sprint),
      hold_or_toggle_row("DuckMode", "Duck", &O::toggle_duck),
  };
  return ROWS;
}

OptionsPanel::OptionsPanel(std::string name) : OverlayPanel(std::move(name)) {}

float OptionsPanel::step_volume(float volume, int step) {
  // Volumes are fractions from 0 (silent) to 1 (full); volume_text() shows them as percentages.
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

float OptionsPanel::step_interface_size(float size, int step) {
  return grid_step(size, step, GameOptions::INTERFACE_SIZE_STEP, GameOptions::INTERFACE_SIZE_MIN,
                   GameOptions::INTERFACE_SIZE_MAX);
}

std::string OptionsPanel::volume_text(float volume) {
  // Rounded to the nearest percent, as the cast alone would cut it off: 0.456 reads "46%", not
  // "45%".
  return format_text("%d%%", static_cast<int>(std::lround(volume * 100.0f)));
}

std::string OptionsPanel::sensitivity_text(float sensitivity) {
  // Shown as a factor with two decimals: 1.5 reads "x1.50".
  return format_text("x%.2f", sensitivity);
}

std::string OptionsPanel::field_of_view_text(float degrees) {
  return format_text("%.0f\xC2\xB0", degrees);
}

Services* OptionsPanel::_services() const {
  // Null outside a tree or when the tree has no Services; callers check for it before they touch
  // the settings.
  return is_inside_tree() ? tree().find<Services>() : nullptr;
}

void OptionsPanel::_change(const Row& row, int step) {
  Services* services = _services();
  if (!services) return;
  // The order matters: the option is changed, then applied, and only then is the check sound
  // played, so it follows the new setting. The refresh comes last and shows the value as stored,
  // after any clamping.
  row.change(services->settings.options, step);
  services->apply_options();
  if (row.sound_check) services->sound_effects.play(SOUND_CHECK_CATEGORY);
  _refresh();
}

void OptionsPanel::_ready() {
  OverlayPanel::_ready();
  if (auto* reset = _find<engine::Button>("ResetButton"))
    reset->pressed.connect(*this, [this] {
      if (Services* services = _services()) {
        // The whole struct is replaced, so an option without a row here returns to its default
        // too.
        services->settings.options = GameOptions{};
        services->apply_options();
        _refresh();
      }
    });
  auto* controls = _find<ControlsPanel>("ControlsPanel");
  auto* controls_button = _find<engine::Button>("ControlsButton");
  // The page and its button are wired together or not at all, as each handler needs both.
  if (controls && controls_button) {
    controls_button->pressed.connect(*this, [controls] { controls->open(); });
    controls->back_pressed.connect(*this, [controls, controls_button] {
      // Closing the page hands focus back to the button that opened it, so keyboard and controller
      // players continue from where they left.
      controls->close();
      controls_button->grab_focus();
    });
  }
  for (const Row& row : rows()) {
    const auto connect = [this, &row](const std::string& button, int step) {
      // The row is captured by reference, which is sound because it lives in the static table; the
      // step is copied, since the parameter is gone by the time of a press.
      if (auto* b = _find<engine::Button>(button))
        b->pressed.connect(*this, [this, &row, step] { _change(row, step); });
    };
    if (row.kind == Row::STEPPER) {
      connect(row.name + "Down", -1);
      connect(row.name + "Up", 1);
    } else {
      // The value 1 merely fills the parameter: the switches in the table ignore it.
      connect(row.name + "Button", 1);
    }
  }
}

void OptionsPanel::_refresh() {
  const Services* services = _services();
  if (!services) return;
  const GameOptions& o = services->settings.options;
  // Every row is rewritten, not just the changed one, because a reset can alter them all.
  for (const Row& row : rows()) {
    if (row.kind == Row::STEPPER) {
      // A stepper's caption has a label of its own, so only the value is written here.
      if (auto* value = _find<engine::Label>(row.name + "Value")) value->set_text(row.value(o));
    } else if (auto* b = _find<engine::Button>(row.name + "Button")) {
      // A switch carries caption and value on its one button, as in "Sprint: Hold".
      b->set_text(row.caption + ": " + row.value(o));
    }
  }
}

void OptionsPanel::_on_open() {
  // The Controls page may still be open from the last visit; closing it makes the panel start at
  // the options.
  if (auto* controls = _find<ControlsPanel>("ControlsPanel")) controls->close();
  _refresh();
}

engine::Control* OptionsPanel::_initial_focus() const {
  const Row& first = rows().front();
  // The name follows the kind of the first row, so reordering the table keeps this working. With
  // the master volume first it is "MasterVolumeDown".
  return _find<engine::Button>(first.kind == Row::STEPPER ? first.name + "Down"
                                                          : first.name + "Button");
}

std::unique_ptr<OptionsPanel> make_options_panel(engine::SceneTree& /*tree*/) {
  const ScreenStyle st;
  auto panel = std::make_unique<OptionsPanel>();
  auto* list = build_overlay(*panel, "Options", 560.0f, 8.0f);
  std::string section;
  for (const OptionsPanel::Row& r : OptionsPanel::rows()) {
    if (r.section != section) {
      section = r.section;
      const std::string heading = heading_name(section);
      // The first section gets no gap, as nothing stands above it.
      if (list->child_count() > 0) st.gap(*list, heading + "Gap", 4);
      st.label(*list, heading, 15, ScreenStyle::ACCENT, true)->set_text(upper(section));
    }
    if (r.kind == OptionsPanel::Row::SWITCH) {
      // The button starts with the bare caption; _refresh() adds the value.
      st.button(*list, r.name + "Button", r.caption, 18, {0, 40});
      continue;
    }
    auto* row = st.row(*list, r.name + "Row", 8);
    auto* caption = st.label(*row, r.name + "Label", 18);
    caption->set_text(r.caption);
    // The caption takes the spare width, which pushes the buttons and the value to the right edge,
    // in line from row to row.
    caption->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
    caption->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    st.button(*row, r.name + "Down", "\xE2\x88\x92", 20, {48, 40});
    auto* value = st.label(*row, r.name + "Value", 18, ScreenStyle::GOLD, true);
    // The minimum width keeps the buttons from shifting as the text changes, say from "5%" to
    // "100%".
    value->set_custom_minimum_size({96.0f, 0.0f});
    value->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    value->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    st.button(*row, r.name + "Up", "+", 20, {48, 40});
  }
  st.button(*list, "ControlsButton", "Keys and buttons\xE2\x80\xA6", 18, {0, 40});
  st.gap(*list, "ResetGap", 4);
  st.button(*list, "ResetButton", "Reset options to defaults", 18, {0, 40});
  // Over the options, as a page of its own: Back comes back here.
  panel->add_child(make_controls_panel());
  return panel;
}

}  // namespace game
