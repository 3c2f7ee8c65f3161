#pragma once

namespace engine {

// Makes the saved files' last change outlive the program. On the desktop a save is on disk
// once written and flushed, so there is nothing more to do; in a browser the files live in
// memory and are copied to the page's IndexedDB, and the game's other tabs are told.
void persist_saved_files();

// Renames from to to unless to exists (errno EEXIST then), in one step where the system has
// one; false with errno set when it fails.
bool rename_without_replacing(const char* from, const char* to);

}  // namespace engine
