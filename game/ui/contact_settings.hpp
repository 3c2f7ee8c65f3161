#pragma once
#include <optional>
#include <string>

namespace engine {
class ConfigFile;
}

namespace game {

// Who the contact credit names and how its chat link is made, from a settings file among
// the assets, so that nothing personal is built into the game.
struct ContactSettings {
  static constexpr const char* SECTION = "contact";

  std::string display_name = "Dodge Room team";
  // International form, digits only, no plus sign; empty when there is none.
  std::string contact_number;
  // The click-to-chat web link, with one "%s" for the number.
  std::string contact_link_format = "https://chat.example.com/%s";

  // The file's values; whatever it lacks, or holds with another type, keeps the default.
  static ContactSettings from_config(const engine::ConfigFile& file);
  // The link to open: the format with its "%s" replaced by the number. None unless the
  // number is digits alone and the format is a web link with exactly one "%s".
  std::optional<std::string> chat_link() const;
};

}  // namespace game
