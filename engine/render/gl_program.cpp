#include "engine/render/gl_program.hpp"

#include <cstdio>

namespace engine {
namespace {

GLuint compile(GLenum type, const char* source, const char* label) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[4096];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "dodgeroom: shader %s does not compile:\n%s\n", label, log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertex_source, const char* fragment_source, const char* label) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, label);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, label);
  if (vs && fs) {
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[4096];
      glGetProgramInfoLog(_program, sizeof log, nullptr, log);
      std::fprintf(stderr, "dodgeroom: shader %s does not link:\n%s\n", label, log);
      glDeleteProgram(_program);
      _program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (_program) glDeleteProgram(_program);
}

GLint GlProgram::location(const char* name) {
  auto it = _locations.find(name);
  if (it != _locations.end()) return it->second;
  const GLint loc = _program ? glGetUniformLocation(_program, name) : -1;
  _locations.emplace(name, loc);
  return loc;
}

}  // namespace engine
