#pragma once
#include <initializer_list>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class ProgramCache;

// A linked GLSL program with its uniform locations looked up once each; taken from the
// cache when it holds the program, and put there when it is built.
class GlProgram {
 public:
  // Each sampler of the program gets a texture unit of its own, once: those named in
  // samplers the unit of their place in the list, any other the next free one. Two samplers
  // of different types left on one unit make WebGL refuse the draw.
  GlProgram(const char* vertex_source, const char* fragment_source, const char* label,
            const ProgramCache* cache = nullptr, std::initializer_list<const char*> samplers = {});
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return _program != 0; }
  void use() const { glUseProgram(_program); }
  GLint location(const char* name);

  void set(const char* name, int v) { glUniform1i(location(name), v); }
  void set(const char* name, float v) { glUniform1f(location(name), v); }
  void set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, &v[0]); }
  void set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, &v[0]); }
  void set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, &v[0]); }
  void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }
  // An array uniform, from its first element ("u_joints[0]").
  void set(const char* name, const glm::mat4* m, size_t count) {
    glUniformMatrix4fv(location(name), static_cast<GLsizei>(count), GL_FALSE, &m[0][0][0]);
  }

 private:
  void assign_sampler_units(std::initializer_list<const char*> samplers);

  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
};

}  // namespace engine
