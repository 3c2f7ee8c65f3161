/*
 * Feeds controller mappings from text files to SDL, line by line. load_all asks sources for the
 * files and runs load on each in that order, adding up the mappings taken. The order matters
 * because SDL replaces a mapping it already holds for the same controller.
 */
#include "engine/platform/gamepad_mappings.hpp"

#include <SDL_gamecontroller.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

constexpr const char* PLATFORM_FIELD = "platform:";

// A mapping for another platform than this one (the shared files hold all of them).
bool is_for_another_platform(const std::string& line) {
  // A line without the field counts as fit for every platform. When no comma follows the name, the
  // length passed to substr is too large and is cut at the line's end.
  const size_t at = line.find(PLATFORM_FIELD);
  if (at == std::string::npos) return false;
  const size_t from = at + std::char_traits<char>::length(PLATFORM_FIELD);
  const std::string platform = line.substr(from, line.find(',', from) - from);
  return platform != SDL_GetPlatform();
}

}  // namespace

std::vector<std::filesystem::path> GamepadMappings::sources(const std::filesystem::path& data_dir,
                                                            const char* variable_value) {
  std::vector<std::filesystem::path> files;
  // An empty folder is left out, since joining it would give a bare file name looked up in the
  // working directory.
  if (!data_dir.empty()) files.push_back(data_dir / FILE_NAME);
  if (variable_value && *variable_value) files.emplace_back(variable_value);
  return files;
}

int GamepadMappings::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return 0;
  int added = 0;
  std::string line;
  // The number advances for skipped lines too, so the one in the message matches the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#' || is_for_another_platform(line)) continue;
    // SDL returns 1 for a new mapping and 0 for an updated one; both count as added, and only -1
    // is an error.
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
      std::fprintf(stderr, "dodgeroom: %s, line %d: not a controller mapping (%s)\n", file.c_str(),
                   number, SDL_GetError());
      continue;
    }
    ++added;
  }
  return added;
}

int GamepadMappings::load_all(const std::filesystem::path& data_dir) {
  int added = 0;
  for (const auto& file : sources(data_dir, std::getenv(FILE_VARIABLE))) added += load(file);
  return added;
}

}  // namespace engine
