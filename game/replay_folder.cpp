/*
 * Makes a temporary folder for a replay, fills it with the recorded files and removes it at the
 * end. A lock on the open folder marks it as in use; the kernel drops that lock when the process
 * ends, however it ends, so remove_stale() can tell an abandoned folder by being able to lock it.
 */
#include "game/replay_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;

// The folder at `path`, locked: its descriptor, or -1 when another replay holds it (or it
// is no folder of this user's).
int lock_folder(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // LOCK_NB makes a held lock fail at once instead of waiting for the other replay to finish.
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void ReplayFolder::remove_stale(const fs::path& temporary_folder) {
  std::error_code ec;
  for (fs::directory_iterator it(temporary_folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().starts_with(PREFIX)) continue;
    const int fd = lock_folder(it->path());
    if (fd < 0) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
    ::close(fd);
  }
}

ReplayFolder::ReplayFolder(const engine::Replay& replay) {
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  if (ec) return;
  remove_stale(temporary);
  std::string pattern = (temporary / (std::string(PREFIX) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return;
  _path = pattern;
  _lock = lock_folder(_path);
  for (const auto& [name, bytes] : replay.data_files)
    std::ofstream(_path / name, std::ios::binary) << bytes;
}

ReplayFolder::~ReplayFolder() {
  if (_path.empty()) return;
  std::error_code ec;
  // Removed while still locked, so that another replay's remove_stale() passes over it meanwhile.
  fs::remove_all(_path, ec);
  if (_lock >= 0) ::close(_lock);
}

}  // namespace game
