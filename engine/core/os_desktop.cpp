#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/os.hpp"

extern char** environ;

namespace engine {

std::filesystem::path Os::default_cache_dir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / app;
  return {};
}

double Os::process_age_msec() {
  // The 22nd field of /proc/self/stat: the start, in clock ticks since boot. The name in
  // the second field may hold spaces, so the count starts after its closing parenthesis.
  std::ifstream file("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t name_end = text.rfind(')');
  if (name_end == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(name_end + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  char* end = nullptr;
  const double start_ticks = std::strtod(field.c_str(), &end);
  timespec now{};
  if (end == field.c_str() || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double now_ms =
      static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return now_ms - start_ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Os::peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts it in KiB
}

bool Os::desktop_asks_for_reduced_motion() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    return false;
  }
  const std::string key = "gtk-enable-animations";
  for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
    std::ifstream in(config / gtk / "settings.ini");
    std::string line;
    while (std::getline(in, line)) {
      std::erase_if(line, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
      if (line.rfind(key + "=", 0) != 0) continue;
      const std::string value = line.substr(key.size() + 1);
      return value == "false" || value == "0";
    }
  }
  return false;
}

void Os::open_with_desktop_handler(const std::string& link) {
  // posix_spawnp runs the handler itself: the link is one argument, no shell sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
    // Reaped off the game thread, so a slow handler never stalls a frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
}

}  // namespace engine
