#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/resources/config_file.hpp"

namespace engine {

// A settings file of the data directory that the game rewrites whole: the one way in which
// every saved file is read and written.
//
// Nothing a file held is ever lost. A file that cannot be read as one of ours (it does not
// parse, is over the size cap, or cannot be read at all) is moved aside to
// "<name>.bad-<date>-<time>" with one line on standard error, before anything new is
// written in its place; if it cannot be moved, nothing is saved over it.
//
// A save holds an exclusive lock on the file while it reads the file again, lets its owner
// merge its own changes into what it finds (another copy of the game may have saved in the
// meantime), writes the result to a temporary file beside the real one, flushes it and
// renames it over the real one, so a crash leaves either the old or the new file. It first
// removes temporary files that a killed save of the same file left behind. A save through a
// symbolic link writes to the link's target and keeps the link.
class SavedFile {
 public:
  // How long a save waits for the save of another copy of the game: one stopped in the
  // middle of its save must not freeze this one, whose save then fails.
  static constexpr std::chrono::milliseconds LOCK_WAIT{5000};

  // Without a path, nothing is read or written.
  explicit SavedFile(std::filesystem::path path, std::chrono::milliseconds lock_wait = LOCK_WAIT)
      : _path(std::move(path)), _lock_wait(lock_wait) {}

  const std::filesystem::path& path() const { return _path; }

  // The file's content; empty when there is none, or when it was moved aside as damaged.
  ConfigFile load() const;

  // Replaces the file with what `merge` makes of the content on disk at that moment (empty
  // as for load). False, with the file unchanged, when it cannot be written.
  bool save(const std::function<void(ConfigFile& content)>& merge) const;
  // Replaces the file with `content`, whatever it holds now.
  bool save(const ConfigFile& content) const;
  // Replaces the file with bytes of another format (a recording, say), with the same lock,
  // temporary file, rename, clean-up and links as every save; nothing is read or kept aside.
  bool save_bytes(std::string_view bytes) const;

  // Marks the temporary files of a save: "<name>.tmp-" and six characters.
  static constexpr const char* TEMPORARY_MARK = ".tmp-";
  static constexpr const char* DAMAGED_MARK = ".bad-";

 private:
  // Under the lock, `make` gives the text to write (from the locked file's descriptor),
  // or false to leave the file as it is.
  bool _save_locked(const std::function<bool(int fd, std::string& text)>& make) const;

  std::filesystem::path _path;
  std::chrono::milliseconds _lock_wait;
};

}  // namespace engine
