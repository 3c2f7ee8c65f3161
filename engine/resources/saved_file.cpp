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
// Longer chains of links are no honest way to a synced folder.
constexpr int MAX_LINK_HOPS = 40;

// What went wrong, in words a player can read on the screen.
std::string reason_of(int error) {
  switch (error) {
    case ENOSPC:
      return "no space left on the disk";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EIO:
      return "the disk reported an error";
    case ENOENT:
      return "its folder is gone";
    case ENOTDIR:
      return "a part of its path is not a folder";
    default:
      return std::strerror(error);
  }
}

// The end of a chain of symbolic links; empty for a loop or a chain too long.
fs::path follow_links(fs::path path) {
  for (int hops = 0; hops < MAX_LINK_HOPS; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

struct Locked {
  int fd = -1;
  bool created = false;  // the file did not exist before the lock made it
  std::string failure;
};

// An exclusive lock on the file at `path`, created when absent. A save of another process
// may rename a new file over the one just locked; then the lock is taken again on the new one.
Locked lock_file(const fs::path& path, std::chrono::milliseconds wait) {
  constexpr int FLAGS = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  for (int attempt = 0; attempt < 100; ++attempt) {
    Locked lock;
    lock.fd = ::open(path.c_str(), FLAGS);
    if (lock.fd < 0 && errno == ENOENT) {
      lock.fd = ::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0644);
      lock.created = lock.fd >= 0;
      if (lock.fd < 0 && errno == EEXIST) continue;
    }
    if (lock.fd < 0) return {-1, false, reason_of(errno)};
    struct stat held {};
    if (::fstat(lock.fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(lock.fd);
      return {-1, false, "it is not a file"};
    }
    // A copy of the game stopped in the middle of its save must not freeze this one: after
    // a while this save gives up, and the next one tries again.
    int error = EWOULDBLOCK;
    for (auto waited = std::chrono::milliseconds{0}; waited <= wait; waited += LOCK_RETRY) {
      error = ::flock(lock.fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
      if (error != EWOULDBLOCK && error != EINTR) break;
      std::this_thread::sleep_for(LOCK_RETRY);
    }
    // A file system without locks still gets its saves, one copy at a time as before.
    if (error != 0 && error != ENOLCK && error != EOPNOTSUPP) {
      ::close(lock.fd);
      return {-1, false,
              error == EWOULDBLOCK ? "another copy of the game holds it" : reason_of(error)};
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
      return lock;
    ::close(lock.fd);
  }
  return {-1, false, "other copies of the game keep replacing it"};
}

// A file that the lock made and no save filled goes again: a failed first save leaves
// nothing behind.
void remove_if_made_empty(const Locked& lock, const fs::path& path) {
  struct stat held {};
  struct stat now {};
  if (lock.created && ::fstat(lock.fd, &held) == 0 && held.st_size == 0 &&
      ::stat(path.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
    ::unlink(path.c_str());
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

// Gives `path` (a damaged file, or a link to what is not ours: link() and rename() take
// the link itself) a second name that no other file has ("<name>.bad-<time>") and says so
// after `what`. A save that follows renames the new file over the first name, so at no
// moment is the name free for another copy of the game to take; without a save the first
// name goes.
bool keep_aside(const fs::path& path, const std::string& what, Original original,
                const std::function<void(const std::string&)>& say) {
  const std::string base = path.string() + SavedFile::DAMAGED_MARK + local_time_stamp();
  int error = 0;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    bool kept = ::link(path.c_str(), aside.c_str()) == 0;
    if (kept && original == Original::REMOVED) ::unlink(path.c_str());
    // A file system without hard links gets a plain rename.
    if (!kept && errno != EEXIST) kept = rename_without_replacing(path.c_str(), aside.c_str());
    if (kept) {
      say(what + "; moved it to " + aside + " and starting afresh");
      persist_saved_files();
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  say(what + " and cannot move it aside (" + reason_of(error) +
      "); it is left as it is and nothing is saved over it");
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
bool read_locked(int fd, const fs::path& path, ConfigFile& content, Original original,
                 const std::function<void(const std::string&)>& say) {
  const auto failure = parse_failure(FileText::read(fd, ConfigFile::MAX_FILE_BYTES), content);
  return !failure ||
         keep_aside(path, "cannot read " + path.string() + " (" + *failure + ")", original, say);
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
// On failure the temporary file goes and `path` is as it was.
SaveResult replace_file(const fs::path& path, std::string_view text, mode_t mode) {
  std::string temporary = path.string() + SavedFile::TEMPORARY_MARK + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return {reason_of(errno)};
  int error = 0;
  const auto check = [&error](bool ok) {
    if (!ok && error == 0) error = errno;
  };
  check(::fchmod(fd, mode) == 0);
  if (error == 0) check(write_all(fd, text));
  if (error == 0) check(::fsync(fd) == 0);
  check(::close(fd) == 0);
  if (error == 0) check(::rename(temporary.c_str(), path.c_str()) == 0);
  if (error != 0) {
    ::unlink(temporary.c_str());
    return {reason_of(error)};
  }
  sync_directory(path.parent_path());
  return {};
}

}  // namespace

bool SavedFile::reads_as_settings(std::string_view bytes) {
  ConfigFile content;
  return !ConfigReader::read(bytes, content);
}

void SavedFile::_say(const std::string& line) const {
  // The same fact twice in a row (a save that fails again for the same reason) is said once.
  if (line == _last_said) return;
  _last_said = line;
  std::fprintf(stderr, "dodgeroom: %s\n", line.c_str());
}

fs::path SavedFile::_resolve() const {
  std::error_code ec;
  if (!fs::is_symlink(_path, ec)) return _path;
  const fs::path target = follow_links(_path);
  std::string why;
  struct stat info {};
  if (target.empty()) {
    why = "a loop of links";
  } else if (::stat(target.c_str(), &info) != 0) {
    // A link to a file yet to be made: the save makes it.
    if (errno == ENOENT) return target;
    why = reason_of(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "a folder" : "not a file";
  } else if (info.st_size == 0) {
    return target;
  } else {
    const FileText file = FileText::read(target, ConfigFile::MAX_FILE_BYTES);
    if (file.status == FileText::OK && _is_ours(file.text)) return target;
    why = file.status == FileText::OK ? "a file the game did not write" : file.why;
  }
  const std::string what = "the link " + _path.string() + " leads to " +
                           (target.empty() ? std::string("itself") : target.string()) +
                           ", which is not one of the game's files (" + why + ")";
  const auto say = [this](const std::string& line) { _say(line); };
  return keep_aside(_path, what, Original::REMOVED, say) ? _path : fs::path();
}

ConfigFile SavedFile::load() const {
  ConfigFile content;
  if (_path.empty()) return content;
  const fs::path path = _resolve();
  if (path.empty()) return content;
  const FileText file = FileText::read(path, ConfigFile::MAX_FILE_BYTES);
  if (file.status == FileText::NOT_A_FILE)
    _say(path.string() + " is not a file; it is neither read nor saved");
  const auto failure = parse_failure(file, content);
  if (!failure) return content;
  // Another copy of the game may have replaced the file since; what counts is what the
  // file holds once it is locked.
  const auto say = [this](const std::string& line) { _say(line); };
  const Locked lock = lock_file(path, _lock_wait);
  if (lock.fd < 0) {
    keep_aside(path, "cannot read " + path.string() + " (" + *failure + ")", Original::REMOVED,
               say);
  } else {
    read_locked(lock.fd, path, content, Original::REMOVED, say);
    ::close(lock.fd);
  }
  return content;
}

SaveResult SavedFile::_save_locked(Make make) const {
  const SaveResult result = _write(make);
  if (result)
    share_save(_path, [file = *this, make = std::move(make)] { return file._write(make); });
  return result;
}

SaveResult SavedFile::_write(const Make& make) const {
  if (_path.empty()) return {"there is no folder to save in"};
  std::error_code ec;
  if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), ec);
  const fs::path path = _resolve();
  if (path.empty()) return {"a link that cannot be moved stands in its place"};
  const Locked lock = lock_file(path, _lock_wait);
  SaveResult result{lock.failure};
  if (lock.fd >= 0) {
    struct stat info {};
    std::string text;
    result = ::fstat(lock.fd, &info) == 0 ? make(*this, lock.fd, path, text)
                                          : SaveResult{reason_of(errno)};
    if (result) {
      remove_stale_temporaries(path);
      result = replace_file(path, text, info.st_mode & 07777);
    }
    if (!result) remove_if_made_empty(lock, path);
    ::close(lock.fd);
  }
  if (!result) _say("cannot save " + _path.string() + " (" + result.failure + ")");
  return result;
}

SaveResult SavedFile::save(Merge merge) const {
  return _save_locked([merge = std::move(merge)](const SavedFile& file, int fd,
                                                 const fs::path& path,
                                                 std::string& text) -> SaveResult {
    ConfigFile content;
    const auto say = [&file](const std::string& line) { file._say(line); };
    if (!read_locked(fd, path, content, Original::LEFT_FOR_THE_SAVE, say))
      return {"the damaged file there cannot be moved aside"};
    merge(content);
    text = content.to_text();
    return {};
  });
}

SaveResult SavedFile::save(const ConfigFile& content) const {
  return save([content](ConfigFile& on_disk) { on_disk = content; });
}

SaveResult SavedFile::save_bytes(std::string_view bytes) const {
  return _save_locked([text = std::string(bytes)](const SavedFile&, int, const fs::path&,
                                                  std::string& out) -> SaveResult {
    out = text;
    return {};
  });
}

}  // namespace engine
