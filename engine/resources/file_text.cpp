/*
 * Reads a small file whole and sorts failures into a status. The path overload opens the file and
 * passes the descriptor to the other, which checks its kind and size and then reads until the end.
 */
#include "engine/resources/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileText FileText::read(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  FileText result;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat could tell
  // what it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = errno == EISDIR ? NOT_A_FILE : UNREADABLE;
    result.why = std::strerror(errno);
    return result;
  }
  result = read(fd, max_bytes);
  ::close(fd);
  return result;
}

FileText FileText::read(int fd, std::uintmax_t max_bytes) {
  FileText result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.status = UNREADABLE;
    result.why = std::strerror(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = NOT_A_FILE;
    return result;
  }
  // Set ahead so that the early returns below carry it; only a complete read changes it to OK.
  result.status = UNREADABLE;
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    result.why = "larger than " + std::to_string(max_bytes) + " bytes";
    return result;
  }
  // The size may change while reading, so the cap is checked on what is read.
  char chunk[1 << 16];
  while (true) {
    // Reading at an explicit offset starts at byte 0 wherever the descriptor stands, and leaves
    // its position alone.
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(result.text.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.why = std::strerror(errno);
      result.text.clear();
      return result;
    }
    result.text.append(chunk, static_cast<size_t>(n));
    if (result.text.size() > max_bytes) {
      result.why = "larger than " + std::to_string(max_bytes) + " bytes";
      result.text.clear();
      return result;
    }
  }
  result.status = OK;
  return result;
}

}  // namespace engine
