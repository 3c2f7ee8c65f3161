#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/saved_files_storage.hpp"

namespace engine {
namespace {

struct SharedSave {
  std::string path;
  std::function<SaveResult()> redo;
};

// The saves made since the page last copied the files to the shared storage, in order.
std::vector<SharedSave>& waiting_saves() {
  static std::vector<SharedSave> saves;
  return saves;
}

std::map<std::string, SaveResult>& late_failures() {
  static std::map<std::string, SaveResult> failures;
  return failures;
}

}  // namespace

// The page queues the copy to IndexedDB (web/saves.js).
void persist_saved_files() {
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
}

void share_save(const std::filesystem::path& path, std::function<SaveResult()> redo) {
  waiting_saves().push_back({path.string(), std::move(redo)});
  persist_saved_files();
}

std::optional<SaveResult> take_late_save_failure(const std::filesystem::path& path) {
  const auto it = late_failures().find(path.string());
  if (it == late_failures().end()) return {};
  SaveResult failure = std::move(it->second);
  late_failures().erase(it);
  return failure;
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

// Called by the page under the shared storage's lock, once it has put in place the files that
// another tab replaced (their paths, one a line): the saves waiting for those files are done
// again onto them, in order; the others stand as made. Every waiting save is then settled.
extern "C" EMSCRIPTEN_KEEPALIVE void dodgeroom_redo_saves(const char* replaced_paths) {
  const std::string_view replaced = replaced_paths;
  const auto was_replaced = [replaced](const std::string& path) {
    for (size_t start = 0; start < replaced.size();) {
      const size_t end = std::min(replaced.find('\n', start), replaced.size());
      if (replaced.substr(start, end - start) == path) return true;
      start = end + 1;
    }
    return false;
  };
  for (const auto& save : std::exchange(engine::waiting_saves(), {}))
    if (was_replaced(save.path))
      if (engine::SaveResult result = save.redo(); !result)
        engine::late_failures()[save.path] = std::move(result);
}

// Called by the page when the shared storage refused the files it was given: said in one
// line, as a save that fails is, and kept for the game to show.
extern "C" EMSCRIPTEN_KEEPALIVE void dodgeroom_save_failed(const char* path, const char* reason) {
  std::fprintf(stderr, "dodgeroom: cannot save %s (%s)\n", path, reason);
  engine::late_failures()[path] = {reason};
}
