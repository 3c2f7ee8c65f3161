#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/resources/saved_file.hpp"

namespace engine {

// Makes the saved files' last change outlive the program. On the desktop a save is on disk
// once written and flushed, so there is nothing more to do; in a browser the files live in
// memory and are copied to the page's IndexedDB, and the game's other tabs are told.
void persist_saved_files();

// A save just made at `path`, which `redo` makes again. On the desktop it was made onto the
// file that every copy of the game shares, under its lock, so there is nothing more to do. In
// a browser each tab holds its own copy of the files: the page copies the file to the
// storage the tabs share under that storage's lock, and when another tab replaced it there
// since this tab read it, puts that tab's file in place and redoes the save onto it first.
void share_save(const std::filesystem::path& path, std::function<SaveResult()> redo);

// Why the last save of `path` failed after it had returned (in a browser, when the shared
// storage refused it), once; nothing when no such failure is waiting.
std::optional<SaveResult> take_late_save_failure(const std::filesystem::path& path);

// Renames from to to unless to exists (errno EEXIST then), in one step where the system has
// one; false with errno set when it fails.
bool rename_without_replacing(const char* from, const char* to);

}  // namespace engine
