/*
 * Reads the contact's name, number and link format from a config file and makes the chat link from
 * them. The link is checked when it is asked for, not on loading, so a bad value in the file shows
 * up as an absent link.
 */
#include "game/ui/contact_settings.hpp"

#include <algorithm>

#include "engine/resources/config_file.hpp"

namespace game {
namespace {

bool digits_only(const std::string& text) {
  // The empty test is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool starts_with(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

ContactSettings ContactSettings::from_config(const engine::ConfigFile& file) {
  ContactSettings settings;
  settings.display_name = file.get_string(SECTION, "display_name", settings.display_name);
  settings.contact_number = file.get_string(SECTION, "contact_number", settings.contact_number);
  settings.contact_link_format =
      file.get_string(SECTION, "contact_link_format", settings.contact_link_format);
  return settings;
}

std::optional<std::string> ContactSettings::chat_link() const {
  const std::string& format = contact_link_format;
  const size_t at = format.find("%s");
  const bool web = starts_with(format, "https://") || starts_with(format, "http://");
  // The search from at + 2 comes after the npos test, since npos + 2 would wrap round. Another
  // percent sign before or after the "%s" refuses the format, even an escape such as "%20". With
  // number 123, a format ending in "/%s" gives a link ending in "/123".
  if (!digits_only(contact_number) || !web || at == std::string::npos ||
      format.find('%', at + 2) != std::string::npos || format.find('%') != at)
    return std::nullopt;
  std::string link = format;
  link.replace(at, 2, contact_number);
  return link;
}

}  // namespace game
