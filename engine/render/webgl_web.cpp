/*
 * Answers epoxy's questions about extensions, version and strings from the browser's WebGL
 * context.
 */
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <string>
#include <string_view>

#undef glGetString

namespace {

// The WebGL extension that does what a desktop one does, or null.
const char* webgl_name(std::string_view desktop) {
  if (desktop == "GL_ARB_base_instance") return "WEBGL_draw_instanced_base_vertex_base_instance";
  if (desktop == "GL_EXT_texture_filter_anisotropic" ||
      desktop == "GL_ARB_texture_filter_anisotropic")
    return "EXT_texture_filter_anisotropic";
  return nullptr;
}

}  // namespace

// Asking also switches the extension on, which WebGL requires before use. Names without an entry
// in webgl_name() are reported as absent.
bool epoxy_has_gl_extension(const char* name) {
  const char* webgl = webgl_name(name);
  return webgl && emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), webgl);
}

int epoxy_gl_version() {
  // Epoxy counts ten times the major version plus the minor, so this reads as 3.0.
  return 30;
}

const GLubyte* webgl_get_string(GLenum name) {
  // The unmasked name can be queried only once its extension is enabled; if that is refused, the
  // ordinary renderer string is returned.
  if (name == GL_RENDERER &&
      emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                        "WEBGL_debug_renderer_info"))
    return glGetString(0x9246);  // UNMASKED_RENDERER_WEBGL
  return glGetString(name);
}
