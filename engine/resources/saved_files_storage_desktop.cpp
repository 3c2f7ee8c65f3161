#include <fcntl.h>
#include <stdio.h>

#include "engine/resources/saved_files_storage.hpp"

namespace engine {

// The save flushed the file and its folder itself.
void persist_saved_files() {}

void share_save(const std::filesystem::path&, std::function<SaveResult()>) {}

std::optional<SaveResult> take_late_save_failure(const std::filesystem::path&) {
  return {};
}

bool rename_without_replacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

}  // namespace engine
