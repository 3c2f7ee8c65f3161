#include "game/ui/dev_contact.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/resources/config_file.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

bool digits_only(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool starts_with(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

DevContact::Settings DevContact::load_settings(const engine::Resources* resources) {
  Settings settings;
  engine::ConfigFile file;
  if (!resources || !file.load(resources->resolve(SETTINGS_PATH))) return settings;
  settings.display_name = file.get_string(SECTION, "display_name", settings.display_name);
  settings.contact_number = file.get_string(SECTION, "contact_number", settings.contact_number);
  settings.contact_link_format =
      file.get_string(SECTION, "contact_link_format", settings.contact_link_format);
  return settings;
}

std::optional<std::string> DevContact::chat_link(const Settings& settings) {
  const std::string& format = settings.contact_link_format;
  const size_t at = format.find("%s");
  const bool web = starts_with(format, "https://") || starts_with(format, "http://");
  if (!digits_only(settings.contact_number) || !web || at == std::string::npos ||
      format.find('%', at + 2) != std::string::npos || format.find('%') != at)
    return std::nullopt;
  std::string link = format;
  link.replace(at, 2, settings.contact_number);
  return link;
}

std::string DevContact::caption(const Settings& settings) {
  return format_text("\xF0\x9F\x92\xAC %s", settings.display_name.c_str());
}

DevContact::DevContact(std::string name) : engine::CanvasLayer(std::move(name), LAYER) {}

void DevContact::_ready() {
  set_layer(LAYER);
  _settings = load_settings(tree().find<engine::Resources>());
  _button = emplace_child<engine::Button>("ContactButton", caption(_settings));
  _button->set_flat(true);
  _button->set_focus_mode(engine::FocusMode::NONE);
  _button->add_theme_font_size_override("font_size", FONT_SIZE);
  _button->add_theme_color_override("font_color", FONT_COLOR);
  _button->add_theme_color_override("font_focus_color", FONT_COLOR);
  _button->add_theme_color_override("font_hover_color", FONT_HOVER_COLOR);
  _button->add_theme_color_override("font_pressed_color", FONT_HOVER_COLOR);
  _button->set_anchors_preset(engine::LayoutPreset::TOP_LEFT);
  _button->set_offsets(MARGIN, MARGIN, MARGIN, MARGIN);
  _button->pressed.connect(*this, [this] { _open_chat(); });
}

void DevContact::_open_chat() {
  // Without a usable number there is no chat to open; the credit stays a credit.
  if (const auto link = chat_link(_settings)) tree().os().open_link(*link);
}

}  // namespace game
