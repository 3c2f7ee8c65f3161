#include <emscripten.h>

#include "engine/core/os.hpp"

namespace engine {

// WebGL keeps no program binaries: there is nothing to cache.
std::filesystem::path Os::default_cache_dir(const std::string&) {
  return {};
}

double Os::process_age_msec() {
  return emscripten_get_now();
}

double Os::peak_memory_mb() {
  // The module's memory only grows: its size is the most it has held.
  return static_cast<double>(EM_ASM_DOUBLE({ return HEAP8.length; })) / (1024.0 * 1024.0);
}

bool Os::desktop_asks_for_reduced_motion() {
  return EM_ASM_INT({
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  }) != 0;
}

void Os::open_with_desktop_handler(const std::string& link) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, link.c_str());
}

}  // namespace engine
