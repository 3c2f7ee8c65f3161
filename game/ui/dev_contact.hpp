#pragma once
#include <string>

#include "engine/ui/canvas_layer.hpp"
#include "game/ui/contact_settings.hpp"

namespace engine {
class Button;
class Resources;
}  // namespace engine

namespace game {

// A small credit button high above every screen that opens a chat with the game's
// developer in a messaging service's web page, as its ContactSettings say.
class DevContact : public engine::CanvasLayer {
 public:
  static constexpr int LAYER = 100;
  static constexpr const char* SETTINGS_PATH = "assets/contact.cfg";
  static constexpr int FONT_SIZE = 14;
  static constexpr float MARGIN = 8.0f;
  static inline const glm::vec4 FONT_COLOR{1.0f, 1.0f, 1.0f, 0.55f};
  static inline const glm::vec4 FONT_HOVER_COLOR{1.0f, 1.0f, 1.0f, 0.9f};

  using Settings = ContactSettings;
  // The packaged settings file's values; without it (or resources) the defaults.
  static Settings load_settings(const engine::Resources* resources);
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
