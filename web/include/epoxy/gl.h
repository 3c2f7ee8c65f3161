#pragma once
// In the browser WebGL 2 (OpenGL ES 3.0) stands in for the desktop's OpenGL 3.3: this header
// takes the place of libepoxy's, with the few desktop calls the engine makes given their
// WebGL form (engine/render/webgl_web.cpp).
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <webgl/webgl2_ext.h>

// Desktop extension names are answered with their WebGL counterparts, which are switched on.
bool epoxy_has_gl_extension(const char* name);
// 30: OpenGL ES 3.0.
int epoxy_gl_version();
// WebGL names its renderer "WebKit WebGL"; GL_RENDERER here is the driver's own name
// (SwiftShader, a GPU's), so the renderer's choices follow the real driver as on the desktop.
const GLubyte* webgl_get_string(GLenum name);
#define glGetString webgl_get_string

inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
inline void glDrawArraysInstancedBaseInstance(GLenum mode, GLint first, GLsizei count,
                                              GLsizei instances, GLuint base) {
  glDrawArraysInstancedBaseInstanceWEBGL(mode, first, count, instances, base);
}
inline void glDrawElementsInstancedBaseInstance(GLenum mode, GLsizei count, GLenum type,
                                                const void* indices, GLsizei instances,
                                                GLuint base) {
  glDrawElementsInstancedBaseVertexBaseInstanceWEBGL(mode, count, type, indices, instances, 0,
                                                     base);
}
