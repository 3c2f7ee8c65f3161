/*
 * Sets up the process clock and random generators, picks out the user arguments, and chooses and
 * tests the folder for saved data. The folder test goes from cheap facts to a real attempt: it
 * makes the folder, rules out system and device folders, then creates a file. Problems come back
 * as text, with an empty string for success.
 */
#include "engine/core/os.hpp"

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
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
  // The start time is captured by value because the clock outlives this constructor.
  _clock = [start] {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  };
  _link_opener = &Os::open_with_desktop_handler;
}

void Os::set_args(const std::vector<std::string>& args) {
  // The first "--" separates: "a -- b -- c" leaves b, "--" and c.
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
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return ec ? ec.message() : "not a folder";
#ifdef __linux__
  // The kernel's own folders take files that are no files (or let root make some).
  struct statfs fs_info {};
  // If the file system cannot be queried, this test is passed over and the later ones decide.
  if (::statfs(dir.c_str(), &fs_info) == 0) {
    switch (static_cast<unsigned long>(fs_info.f_type)) {
      case PROC_SUPER_MAGIC:
      case SYSFS_MAGIC:
      case DEVPTS_SUPER_MAGIC:
      case CGROUP_SUPER_MAGIC:
      case CGROUP2_SUPER_MAGIC:
      case DEBUGFS_MAGIC:
      case SECURITYFS_MAGIC:
      case TRACEFS_MAGIC:
        return "a folder of the system, not of files";
      default:
        break;
    }
  }
#endif
  // Looks at 4096 entries at most, so a huge folder does not hold things up. Links are not
  // followed: a link to a device does not count as one.
  int seen = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end && seen < 4096;
       it.increment(ec), ++seen) {
    const fs::file_type type = it->symlink_status(ec).type();
    if (type == fs::file_type::character || type == fs::file_type::block)
      return "a folder of devices, not of files";
  }
  return new_file_problem(dir);
}

std::string Os::new_file_problem(const std::filesystem::path& folder) {
  // Writable in fact, not only by its permissions (root, a read-only disk).
  std::string probe = (folder / ".dodgeroom-probe-XXXXXX").string();
  // Fills in the X's within the string itself, so the unlink below removes that same file. Nothing
  // is written to it, so free space is not tested.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

std::filesystem::path Os::default_data_dir(const std::string& app) {
  // A variable that is set but empty counts as unset; with neither, the working directory is used.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::current_path() / app;
}

}  // namespace engine
