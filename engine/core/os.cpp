#include "engine/core/os.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace engine {

Os::Os() : _rng(std::random_device{}()), _presentation_rng(std::random_device{}()) {
  const auto start = std::chrono::steady_clock::now();
  _clock = [start] {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  };
  _link_opener = &Os::open_with_desktop_handler;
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
  for (int i = 3; i <= 22 && fields >> field; ++i) {}
  char* end = nullptr;
  const double start_ticks = std::strtod(field.c_str(), &end);
  timespec now{};
  if (end == field.c_str() || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double now_ms = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return now_ms - start_ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Os::set_args(const std::vector<std::string>& args) {
  auto sep = std::find(args.begin(), args.end(), "--");
  if (sep == args.end()) {
    _user_args = args;
  } else {
    _user_args.assign(sep + 1, args.end());
  }
}

bool Os::has_user_arg(const std::string& arg) const {
  return std::find(_user_args.begin(), _user_args.end(), arg) != _user_args.end();
}

std::string Os::data_dir_problem(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return ec ? ec.message() : "not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

std::filesystem::path Os::default_data_dir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::current_path() / app;
}

double Os::peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts it in KiB
}

std::filesystem::path Os::default_cache_dir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / app;
  return {};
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
