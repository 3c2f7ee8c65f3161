#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The command line of the program, parsed.
struct AppOptions {
  bool headless = false;
  double quit_after = -1.0;  // seconds of game time; negative: never
  std::string screenshot;    // a PNG path, written before quitting
  bool fullscreen = false;
  bool frame_stats = false;  // the frame times on stderr at exit
  glm::ivec2 window_size{1280, 720};
  std::filesystem::path data_dir;    // empty: the per-user default
  std::filesystem::path assets_dir;  // empty: found beside the executable
  std::optional<uint64_t> seed;
  bool help = false;
  bool version = false;
  std::string error;                 // an argument that could not be understood
  std::vector<std::string> args;     // everything given, for the user arguments

  static AppOptions parse(int argc, const char* const* argv);
  static const char* usage();
};

}  // namespace engine
