#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/resources/saved_files_storage.hpp"

namespace engine {

// The page queues the copy to IndexedDB (web/index.html, persistSaves).
void persist_saved_files() {
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
}

// The page's files belong to this tab alone and nothing runs beside this code: between the
// look and the rename no other name can appear.
bool rename_without_replacing(const char* from, const char* to) {
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from, to) == 0;
}

}  // namespace engine
