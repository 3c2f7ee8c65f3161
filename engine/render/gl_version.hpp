#pragma once

namespace engine {

// The GL the game draws with: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 in a browser
// (WebGL 2). One set of shader sources serves both: this header goes first in each, as
// GLSL 3.30 core or GLSL ES 3.00 (which asks for the precisions).
#ifdef __EMSCRIPTEN__
inline constexpr bool GL_ES = true;
inline constexpr int GL_MAJOR = 3, GL_MINOR = 0;
inline constexpr const char* GLSL_VERSION =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr bool GL_ES = false;
inline constexpr int GL_MAJOR = 3, GL_MINOR = 3;
inline constexpr const char* GLSL_VERSION = "#version 330 core\n";
#endif

}  // namespace engine
