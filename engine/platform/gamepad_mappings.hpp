#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Controller mappings in SDL's text form, one controller a line, as gamecontrollerdb.txt
// holds them: a pad SDL does not know by itself can be mapped by the player. They are read
// before SDL opens its controllers, so a pad plugged in at start is mapped from the first
// frame on.
class GamepadMappings {
 public:
  static constexpr const char* FILE_NAME = "gamecontrollerdb.txt";
  // The variable SDL games on Linux read a mappings file from.
  static constexpr const char* FILE_VARIABLE = "SDL_GAMECONTROLLERCONFIG_FILE";

  // The files to read, in order: the one in the data folder, then the one the variable
  // names (when set); the later one wins for a controller both map.
  static std::vector<std::filesystem::path> sources(const std::filesystem::path& data_dir,
                                                    const char* variable_value);
  // Hands every mapping of the file to SDL and returns how many it took. Blank lines,
  // comments and other platforms' mappings are skipped; a line SDL cannot read gives one
  // line on standard error. A missing file is no error (most players have none).
  static int load(const std::filesystem::path& file);
  // Both sources for this data folder and the process's environment.
  static int load_all(const std::filesystem::path& data_dir);
};

}  // namespace engine
