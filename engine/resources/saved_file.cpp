#include "engine/resources/saved_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "engine/resources/saved_files_storage.hpp"
#include "engine/resources/config_reader.hpp"
#include "engine/resources/file_text.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds LOCK_RETRY{5};

// The file a path names once symbolic links are followed (a dangling link gives the
// path it points to, so a save creates the target).
fs::path resolve_links(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// An exclusive lock on the file at `path`, created when absent: the open descriptor, or
// -1. A save of another process may rename a new file over the one just locked; then the
// lock is taken again on the new one.
int lock_file(const fs::path& path, std::chrono::milliseconds wait) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0644);
    if (fd < 0) return -1;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return -1;
    }
    // A copy of the game stopped in the middle of its save must not freeze this one: after
    // a while this save gives up, and the next one tries again.
    int error = EWOULDBLOCK;
    for (auto waited = std::chrono::milliseconds{0}; waited <= wait; waited += LOCK_RETRY) {
      error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
      if (error != EWOULDBLOCK && error != EINTR) break;
      std::this_thread::sleep_for(LOCK_RETRY);
    }
    // A file system without locks still gets its saves, one copy at a time as before.
    if (error != 0 && error != ENOLCK && error != EOPNOTSUPP) {
      ::close(fd);
      return -1;
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

std::string local_time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

enum class Original { REMOVED, LEFT_FOR_THE_SAVE };

// Gives a damaged file a second name that no other file has ("<name>.bad-<time>") and says
// so. A save that follows renames the new file over the first name, so at no moment is the
// name free for another copy of the game to take; without a save the first name goes.
bool keep_aside(const fs::path& path, const std::string& why, Original original) {
  const std::string base = path.string() + SavedFile::DAMAGED_MARK + local_time_stamp();
  int error = 0;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    bool kept = ::link(path.c_str(), aside.c_str()) == 0;
    if (kept && original == Original::REMOVED) ::unlink(path.c_str());
    // A file system without hard links gets a plain rename.
    if (!kept && errno != EEXIST) kept = rename_without_replacing(path.c_str(), aside.c_str());
    if (kept) {
      std::fprintf(stderr, "dodgeroom: cannot read %s (%s); moved it to %s and starting afresh\n",
                   path.c_str(), why.c_str(), aside.c_str());
      persist_saved_files();
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  std::fprintf(stderr,
               "dodgeroom: cannot read %s (%s) nor move it aside (%s); it is left as it is and "
               "nothing is saved over it\n",
               path.c_str(), why.c_str(), std::strerror(error));
  return false;
}

// Why a file's text is not one of ours; nullopt when it reads into `content`.
std::optional<std::string> parse_failure(const FileText& file, ConfigFile& content) {
  if (file.status == FileText::UNREADABLE) return file.why;
  if (file.status != FileText::OK) return std::nullopt;
  if (const auto error = ConfigReader::read(file.text, content))
    return "line " + std::to_string(error->line) + ": " + error->what;
  return std::nullopt;
}

// Reads the locked file into `content`, moving it aside when damaged. False when it is
// damaged and could not be moved, so it must not be replaced.
bool read_locked(int fd, const fs::path& path, ConfigFile& content, Original original) {
  const auto failure = parse_failure(FileText::read(fd, ConfigFile::MAX_FILE_BYTES), content);
  return !failure || keep_aside(path, *failure, original);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void sync_directory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Under the file's lock no other save of it runs, so every temporary file of it is stale.
void remove_stale_temporaries(const fs::path& path) {
  const std::string prefix = path.filename().string() + SavedFile::TEMPORARY_MARK;
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
      fs::remove(it->path(), ignored);
  }
}

// Writes `text` to a temporary file beside `path`, flushes it and renames it over `path`.
bool replace_file(const fs::path& path, std::string_view text, mode_t mode) {
  std::string temporary = path.string() + SavedFile::TEMPORARY_MARK + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  sync_directory(path.parent_path());
  return true;
}

}  // namespace

ConfigFile SavedFile::load() const {
  ConfigFile content;
  if (_path.empty()) return content;
  const fs::path path = resolve_links(_path);
  const FileText file = FileText::read(path, ConfigFile::MAX_FILE_BYTES);
  if (file.status == FileText::NOT_A_FILE)
    std::fprintf(stderr, "dodgeroom: %s is not a file; it is neither read nor saved\n",
                 path.c_str());
  const auto failure = parse_failure(file, content);
  if (!failure) return content;
  // Another copy of the game may have replaced the file since; what counts is what the
  // file holds once it is locked.
  const int fd = lock_file(path, _lock_wait);
  if (fd < 0) {
    keep_aside(path, *failure, Original::REMOVED);
  } else {
    read_locked(fd, path, content, Original::REMOVED);
    ::close(fd);
  }
  return content;
}

bool SavedFile::_save_locked(const std::function<bool(int fd, std::string& text)>& make) const {
  if (_path.empty()) return false;
  const fs::path path = resolve_links(_path);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const int fd = lock_file(path, _lock_wait);
  if (fd < 0) return false;
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0 && make(fd, text);
  if (ok) {
    remove_stale_temporaries(path);
    ok = replace_file(path, text, info.st_mode & 07777);
  }
  if (ok) persist_saved_files();
  ::close(fd);
  return ok;
}

bool SavedFile::save(const std::function<void(ConfigFile& content)>& merge) const {
  return _save_locked([&](int fd, std::string& text) {
    ConfigFile content;
    if (!read_locked(fd, resolve_links(_path), content, Original::LEFT_FOR_THE_SAVE)) return false;
    merge(content);
    text = content.to_text();
    return true;
  });
}

bool SavedFile::save(const ConfigFile& content) const {
  return save([&content](ConfigFile& on_disk) { on_disk = content; });
}

bool SavedFile::save_bytes(std::string_view bytes) const {
  return _save_locked([&](int, std::string& text) {
    text = bytes;
    return true;
  });
}

}  // namespace engine
