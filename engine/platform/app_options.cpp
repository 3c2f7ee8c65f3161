#include "engine/platform/app_options.hpp"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

bool take_value(const std::string& arg, const char* name, std::string& out) {
  const std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  out = arg.substr(prefix.size());
  return true;
}

}  // namespace

AppOptions AppOptions::parse(int argc, const char* const* argv) {
  AppOptions o;
  bool after_separator = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    o.args.push_back(arg);
    if (after_separator) continue;
    std::string v;
    if (arg == "--") {
      after_separator = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--windowed") {
      o.fullscreen = false;
    } else if (arg == "--frame-stats") {
      o.frame_stats = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (take_value(arg, "--quit-after", v)) {
      char* end = nullptr;
      o.quit_after = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || o.quit_after < 0.0) o.error = arg;
    } else if (take_value(arg, "--screenshot", v)) {
      o.screenshot = v;
    } else if (take_value(arg, "--data-dir", v)) {
      o.data_dir = v;
    } else if (take_value(arg, "--assets", v)) {
      o.assets_dir = v;
    } else if (take_value(arg, "--seed", v)) {
      uint64_t seed = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || p != v.data() + v.size()) o.error = arg;
      else o.seed = seed;
    } else if (take_value(arg, "--size", v)) {
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) o.window_size = {w, h};
      else o.error = arg;
    }
    // Anything else is a user argument (--autostart among them).
  }
  return o;
}

const char* AppOptions::usage() {
  return "Usage: dodgeroom [options] [-- user arguments]\n"
         "  --autostart          start endless play at once and throw the first ball\n"
         "  --balls=N            start the round with N balls in flight\n"
         "  --headless           no window, no sound; a simulated clock of 1/60 s frames\n"
         "  --quit-after=S       quit after S seconds of game time\n"
         "  --screenshot=FILE    save the last drawn frame as PNG before quitting\n"
         "  --data-dir=DIR       where the statistics and progress are saved\n"
         "  --assets=DIR         the folder of the game's content\n"
         "  --seed=N             seed the random generator\n"
         "  --frame-stats        at exit, print the frames drawn and their median and p99 times\n"
         "  --fullscreen, --windowed, --size=WxH   the window\n"
         "  --help, --version\n";
}

}  // namespace engine
