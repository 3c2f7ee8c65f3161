#pragma once
#include <optional>
#include <string>

#include "engine/ui/canvas_layer.hpp"

namespace engine {
class Button;
class Resources;
}  // namespace engine

namespace game {

// A small credit button high above every screen that opens a chat with the game's
// developer in a messaging service's web page. Its name, number and link come from a
// settings file among the assets, so nothing personal is built into the game.
class DevContact : public engine::CanvasLayer {
 public:
  static constexpr int LAYER = 100;
  static constexpr const char* SETTINGS_PATH = "assets/contact.cfg";
  static constexpr const char* SECTION = "contact";
  static constexpr int FONT_SIZE = 14;
  static constexpr float MARGIN = 8.0f;
  static inline const glm::vec4 FONT_COLOR{1.0f, 1.0f, 1.0f, 0.55f};
  static inline const glm::vec4 FONT_HOVER_COLOR{1.0f, 1.0f, 1.0f, 0.9f};

  struct Settings {
    std::string display_name = "Dodge Room team";
    // International form, digits only, no plus sign; empty when there is none.
    std::string contact_number;
    // The click-to-chat web link, with one "%s" for the number.
    std::string contact_link_format = "https://chat.example.com/%s";
  };
  // The settings file's values; whatever it lacks (or the whole file) keeps the default.
  static Settings load_settings(const engine::Resources* resources);
  // The link to open: the format with its "%s" replaced by the number. None unless the
  // number is digits alone and the format is a web link with exactly one "%s".
  static std::optional<std::string> chat_link(const Settings& settings);
  static std::string caption(const Settings& settings);

  explicit DevContact(std::string name = "DevContact");

  engine::Button* button() const { return _button; }
  const Settings& settings() const { return _settings; }

 protected:
  void _ready() override;

 private:
  void _open_chat();

  Settings _settings;
  engine::Button* _button = nullptr;
};

}  // namespace game
