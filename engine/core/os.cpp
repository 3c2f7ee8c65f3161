#include "engine/core/os.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace engine
