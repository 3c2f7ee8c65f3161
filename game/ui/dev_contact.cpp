/*
 * Shows the contact's name as a flat button in the top left corner and opens the chat link when it
 * is pressed. The settings are loaded once, in _ready, and both the caption and the link come from
 * that copy.
 */
#include "game/ui/dev_contact.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/resources/config_file.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/text_format.hpp"

namespace game {

DevContact::Settings DevContact::load_settings(const engine::Resources* resources) {
  // With no resources the config stays empty, so from_config falls back to its defaults and the
  // button still has a name to show.
  engine::ConfigFile file;
  if (resources) file.load(resources->resolve(SETTINGS_PATH));
  return Settings::from_config(file);
}

std::string DevContact::caption(const Settings& settings) {
  return format_text("\xF0\x9F\x92\xAC %s", settings.display_name.c_str());
}

DevContact::DevContact(std::string name) : engine::CanvasLayer(std::move(name), LAYER) {}

void DevContact::_ready() {
  set_layer(LAYER);
  // This needs the tree to find the resources, so it can't move to the constructor; until _ready
  // runs, button() is null.
  _settings = load_settings(tree().find<engine::Resources>());
  _button = emplace_child<engine::Button>("ContactButton", caption(_settings));
  _button->set_flat(true);
  // Keyboard and gamepad navigation pass the credit by, so it doesn't take focus from the screen
  // below.
  _button->set_focus_mode(engine::FocusMode::NONE);
  _button->add_theme_font_size_override("font_size", FONT_SIZE);
  _button->add_theme_color_override("font_color", FONT_COLOR);
  _button->add_theme_color_override("font_focus_color", FONT_COLOR);
  _button->add_theme_color_override("font_hover_color", FONT_HOVER_COLOR);
  _button->add_theme_color_override("font_pressed_color", FONT_HOVER_COLOR);
  _button->set_anchors_preset(engine::LayoutPreset::TOP_LEFT);
  // Four equal offsets from one corner give a rectangle of no size at (8, 8), so the button's
  // extent has to come from its own content.
  _button->set_offsets(MARGIN, MARGIN, MARGIN, MARGIN);
  _button->pressed.connect(*this, [this] { _open_chat(); });
}

void DevContact::_open_chat() {
  // Without a usable number there is no chat to open; the credit stays a credit.
  if (const auto link = _settings.chat_link()) tree().os().open_link(*link);
}

}  // namespace game
