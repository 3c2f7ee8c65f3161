/*
 * Gives the game its process-level services: random generators, a millisecond clock, the user
 * arguments, the data folder and the opening of links. The constructor installs the real clock and
 * link opener as callable members.
 */
#include "engine/platform/os.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>

extern char** environ;

namespace engine {

// The two generators are seeded separately, so their sequences are independent of each other.
Os::Os() : _rng(std::random_device{}()), _presentation_rng(std::random_device{}()) {
  const auto start = std::chrono::steady_clock::now();
  // The start time is captured by value because the clock outlives this constructor; being steady,
  // it never runs backwards when the system time is changed.
  _clock = [start] {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  };
  _link_opener = &Os::open_with_desktop_handler;
}

// Keeps what follows the first lone --, or the whole list when there is none.
void Os::set_args(const std::vector<std::string>& args) {
  auto sep = std::find(args.begin(), args.end(), "--");
  if (sep == args.end()) {
    _user_args = args;
  } else {
    _user_args.assign(sep + 1, args.end());
  }
}

// Matches the whole argument, so "--door" does not find "--door=1".
bool Os::has_user_arg(const std::string& arg) const {
  return std::find(_user_args.begin(), _user_args.end(), arg) != _user_args.end();
}

// A variable that is set but empty counts as unset, and the next choice is tried.
std::filesystem::path Os::default_data_dir(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::current_path() / app;
}

void Os::open_with_desktop_handler(const std::string& link) {
  // posix_spawnp runs the handler itself: the link is one argument, no shell sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t pid = 0;
  // The pid is valid only when the spawn returns 0. Without the waitpid, each finished handler
  // would stay behind as a zombie process.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
    // Reaped off the game thread, so a slow handler never stalls a frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
}

}  // namespace engine
