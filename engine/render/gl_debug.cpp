#include "engine/render/gl_debug.hpp"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

void GLAPIENTRY report(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                       const GLchar* message, const void* /*user*/) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  // A fault of a frame comes back every frame: it is said the first time.
  static std::unordered_set<size_t> said;
  const std::string_view text(message,
                              length >= 0 ? static_cast<size_t>(length) : std::strlen(message));
  const size_t key = std::hash<std::string_view>{}(text) ^ (size_t{source} << 1) ^
                     (size_t{type} << 17) ^ (size_t{id} << 33);
  if (!said.insert(key).second) return;
  std::fprintf(stderr, "dodgeroom: GL %s: %.*s\n",
               type == GL_DEBUG_TYPE_ERROR ? "error" : "warning", static_cast<int>(text.size()),
               text.data());
}

}  // namespace

bool GlDebug::install() {
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return false;
  glEnable(GL_DEBUG_OUTPUT);
  // Reported as they happen, so the line comes while the call that caused it is on the stack.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(report, nullptr);
  return true;
}
#else
// WebGL has no such report; the browser's console shows its own.
bool GlDebug::install() {
  return false;
}
#endif

}  // namespace engine
