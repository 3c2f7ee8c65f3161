/*
 * Builds a GL program from a vertex and a fragment shader, or takes it ready-made from a program
 * cache, and gives its samplers texture units. A failed compile or link is printed and leaves
 * _program at 0, which ok() reports; nothing is thrown. Uniforms go through location(), which
 * remembers each answer by name, while the set() calls write to whichever program is current, so
 * use() has to come first.
 */
#include "engine/render/gl_program.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/program_cache.hpp"

namespace engine {
namespace {

// Whether a shader compiled or a program linked; the driver's log goes to stderr if not.
template <class GetStatus, class GetLog>
bool succeeded(GLuint object, GLenum status, GetStatus get_status, GetLog get_log,
               const char* label, const char* what) {
  GLint ok = 0;
  get_status(object, status, &ok);
  if (ok) return true;
  char log[4096] = "";
  get_log(object, sizeof log, nullptr, log);
  std::fprintf(stderr, "dodgeroom: shader %s does not %s:\n%s\n", label, what, log);
  return false;
}

GLuint compile(GLenum type, const char* source, const char* label) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  if (succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, label, "compile"))
    return shader;
  glDeleteShader(shader);
  return 0;
}

// A sampler type missing from this list is passed over by assign_sampler_units() and stays on unit
// 0 unless it is named.
bool is_sampler(GLenum type) {
  switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_3D:
    case GL_INT_SAMPLER_CUBE:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
      return true;
    default:
      return false;
  }
}

}  // namespace

GlProgram::GlProgram(const char* vertex_source, const char* fragment_source, const char* label,
                     const ProgramCache* cache, std::initializer_list<const char*> samplers) {
  // A driver without program binaries builds every program from its source.
  if (cache && !ProgramCache::driver_supports()) cache = nullptr;
  const std::string key = cache ? ProgramCache::key(vertex_source, fragment_source) : "";
  if (cache && (_program = cache->load(key)) != 0) {
    assign_sampler_units(samplers);
    return;
  }
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, label);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, label);
  // Both stages are compiled before either is checked, so one run prints the errors of both.
  if (vs && fs) {
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // The hint counts only for a later link, so it is set before glLinkProgram.
    if (cache) glProgramParameteri(_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(_program);
    if (!succeeded(_program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, label, "link")) {
      glDeleteProgram(_program);
      _program = 0;
    }
  }
  // A shader attached to a program is only marked here and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (cache && _program) {
    cache->store(key, _program);
    // The driver keeps a program built from source with all it was built from; the same
    // program taken back from its binary holds only the binary.
    if (const GLuint from_binary = cache->load(key)) {
      glDeleteProgram(_program);
      _program = from_binary;
    }
  }
  // Done after the swap, since sampler units and remembered locations belong to one program
  // object.
  if (_program) assign_sampler_units(samplers);
}

void GlProgram::assign_sampler_units(std::initializer_list<const char*> samplers) {
  // glUniform1i acts on the current program, so this one is made current and the caller's is put
  // back at the end.
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(_program);
  std::vector<std::string> named(samplers.begin(), samplers.end());
  // A listed name the program lacks has location -1, which GL ignores, but its unit stays
  // reserved: with "a" and "b" listed, the first other sampler gets unit 2 even if "b" is absent.
  for (size_t unit = 0; unit < named.size(); ++unit)
    glUniform1i(location(named[unit].c_str()), static_cast<GLint>(unit));
  GLint count = 0, longest = 0;
  glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<char> name(static_cast<size_t>(std::max(longest, 1)));
  auto next_unit = static_cast<GLint>(named.size());
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr,
                       &size, &type, name.data());
    if (!is_sampler(type) || std::find(named.begin(), named.end(), name.data()) != named.end())
      continue;
    glUniform1i(location(name.data()), next_unit++);
  }
  glUseProgram(static_cast<GLuint>(previous));
}

GlProgram::~GlProgram() {
  if (_program) glDeleteProgram(_program);
}

GLint GlProgram::location(const char* name) {
  auto it = _locations.find(name);
  if (it != _locations.end()) return it->second;
  const GLint loc = _program ? glGetUniformLocation(_program, name) : -1;
  // A miss is kept as -1 too, so an absent uniform is asked for once.
  _locations.emplace(name, loc);
  return loc;
}

}  // namespace engine
