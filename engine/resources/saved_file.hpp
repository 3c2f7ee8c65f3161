#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/resources/config_file.hpp"

namespace engine {

// How a save went: true when the file was written, else why not, in a few words that a
// player can read ("no space left on the disk").
struct SaveResult {
  std::string failure;
  explicit operator bool() const { return failure.empty(); }
};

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
// removes temporary files that a killed save of the same file left behind. A save that
// fails leaves the old file whole, removes what it made, and says so in one line.
//
// In a browser the file lives in the page's memory and reaches the storage that the game's
// tabs share later, under that storage's lock: when another tab replaced the file in the
// meantime, the save is done again onto that tab's file (saved_files_storage.hpp). So a
// merge is kept and may run again after save() returned: it owns what it uses.
//
// A symbolic link (records kept in a synced folder) is followed only to a regular file
// that is empty, missing, or reads as one of ours; a link to anything else (another
// program's file, a folder, a device, a loop of links) is itself moved aside, with one
// line, and its target is left untouched. Nothing that is not the game's own is ever
// moved, renamed, removed or written.
class SavedFile {
 public:
  // How long a save waits for the save of another copy of the game: one stopped in the
  // middle of its save must not freeze this one, whose save then fails.
  static constexpr std::chrono::milliseconds LOCK_WAIT{5000};

  // Whether bytes found at the end of a link are a file of this kind that the game wrote.
  using Recognizer = bool (*)(std::string_view bytes);
  static bool reads_as_settings(std::string_view bytes);

  // Without a path, nothing is read or written.
  explicit SavedFile(std::filesystem::path path, std::chrono::milliseconds lock_wait = LOCK_WAIT,
                     Recognizer is_ours = reads_as_settings)
      : _path(std::move(path)), _lock_wait(lock_wait), _is_ours(is_ours) {}

  const std::filesystem::path& path() const { return _path; }

  // The file's content; empty when there is none, or when it was moved aside as damaged.
  ConfigFile load() const;

  using Merge = std::function<void(ConfigFile& content)>;

  // Replaces the file with what `merge` makes of the content on disk at that moment (empty
  // as for load). On failure the file is unchanged.
  SaveResult save(Merge merge) const;
  // Replaces the file with `content`, whatever it holds now.
  SaveResult save(const ConfigFile& content) const;
  // Replaces the file with bytes of another format (a recording, say), with the same lock,
  // temporary file, rename, clean-up and links as every save; nothing is read or kept aside.
  SaveResult save_bytes(std::string_view bytes) const;

  // Marks the temporary files of a save: "<name>.tmp-" and six characters.
  static constexpr const char* TEMPORARY_MARK = ".tmp-";
  static constexpr const char* DAMAGED_MARK = ".bad-";

 private:
  // The file that a load or save works on: the path, or the end of its links when a save
  // may write there. Empty when neither (a link to something else could not be moved).
  std::filesystem::path _resolve() const;
  // Under the lock, `make` gives the text to write (from the locked file's descriptor and
  // the path it was opened at), or the reason to leave the file as it is.
  using Make = std::function<SaveResult(const SavedFile& file, int fd,
                                        const std::filesystem::path& path, std::string& text)>;
  // Writes the file and hands the save to the shared storage, to be done again there.
  SaveResult _save_locked(Make make) const;
  SaveResult _write(const Make& make) const;
  // One line on standard error, unless it is the line this file said last.
  void _say(const std::string& line) const;

  std::filesystem::path _path;
  std::chrono::milliseconds _lock_wait;
  Recognizer _is_ours;
  mutable std::string _last_said;
};

}  // namespace engine
