#include "engine/render/program_cache.hpp"

#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace {

constexpr char MAGIC[8] = {'D', 'R', 'P', 'R', 'O', 'G', '1', '\0'};

uint64_t fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string gl_string(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

// What a file starts with: the magic, the hash of the whole key, the binary's format and size.
struct Header {
  char magic[8];
  uint64_t key_hash;
  uint32_t format;
  uint32_t size;
};

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::string ProgramCache::key(const char* vertex_source, const char* fragment_source) {
  return gl_string(GL_VENDOR) + '\n' + gl_string(GL_RENDERER) + '\n' + gl_string(GL_VERSION) +
         '\n' + vertex_source + '\n' + fragment_source;
}

std::filesystem::path ProgramCache::file_for(const std::string& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(key)));
  return _folder / name;
}

bool ProgramCache::driver_supports() {
  return epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
}

GLuint ProgramCache::load(const std::string& key) const {
  if (_folder.empty() || !driver_supports()) return 0;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (_folder.empty() || formats <= 0) return 0;
  std::ifstream in(file_for(key), std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return 0;
  // A hash of the key in the name and another check in the header: a file of another
  // driver or source, or a stranger's file, is never handed to the driver as ours.
  if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.key_hash != fnv1a(key + '\1') ||
      h.size == 0 || h.size > (64u << 20))
    return 0;
  std::vector<char> binary(h.size);
  if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;
  const GLuint program = glCreateProgram();
  glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  glDeleteProgram(program);
  return 0;
}

void ProgramCache::store(const std::string& key, GLuint program) const {
  if (_folder.empty() || !driver_supports()) return;
  GLint formats = 0, length = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (formats <= 0 || length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  glGetProgramBinary(program, length, &length, &format, binary.data());
  if (length <= 0) return;
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  if (ec) return;
  Header h{};
  std::memcpy(h.magic, MAGIC, sizeof MAGIC);
  h.key_hash = fnv1a(key + '\1');
  h.format = format;
  h.size = static_cast<uint32_t>(length);
  // Written aside and renamed over: a second game starting at the same time never reads
  // half a file.
  const std::filesystem::path file = file_for(key);
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(binary.data(), length);
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace engine
