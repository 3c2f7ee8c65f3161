#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The whole text of a small regular file, read without ever blocking on a pipe or a
// device that stands where a file should be.
struct FileText {
  enum Status { OK, MISSING, NOT_A_FILE, UNREADABLE };

  // A path that does not exist (nor its folder) is MISSING; a directory, pipe or device NOT_A_FILE; a file
  // that cannot be opened or read, or one larger than max_bytes, UNREADABLE.
  static FileText read(const std::filesystem::path& path, std::uintmax_t max_bytes);
  // The same for a file already open at `fd`, read from its start.
  static FileText read(int fd, std::uintmax_t max_bytes);

  Status status = MISSING;
  std::string text;
  // For UNREADABLE: what went wrong, in a few words.
  std::string why;
};

}  // namespace engine
