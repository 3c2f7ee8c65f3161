// The reader of the packaged contact settings and the chat link made from them.
#include "fuzz/fuzz_target.hpp"
#include "game/ui/contact_settings.hpp"

FUZZ_TARGET(contact_settings) {
  engine::ConfigFile content;
  fuzz::read_config(data, size, content);
  const game::ContactSettings settings = game::ContactSettings::from_config(content);
  const auto link = settings.chat_link();
  if (!link) return;
  // A link is a web link that holds the number, and nothing else of the input's making.
  FUZZ_CHECK(link->starts_with("https://") || link->starts_with("http://"));
  FUZZ_CHECK(link->find('%') == std::string::npos);
  FUZZ_CHECK(!settings.contact_number.empty());
  FUZZ_CHECK(settings.contact_number.find_first_not_of("0123456789") == std::string::npos);
  FUZZ_CHECK(link->find(settings.contact_number) != std::string::npos);
  FUZZ_CHECK(link->size() == settings.contact_link_format.size() - 2 + settings.contact_number.size());
}
