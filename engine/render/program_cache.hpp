#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

// Linked shader programs kept on disk between runs, so that a start after the first skips
// compiling them. Each file holds one program's binary, named after a hash of the driver
// (vendor, renderer, version) and both sources; a file whose header does not match what is
// asked for, or whose binary the driver refuses, is compiled afresh and written over.
class ProgramCache {
 public:
  // An empty folder keeps nothing.
  explicit ProgramCache(std::filesystem::path folder);

  // Whether the current context's driver keeps program binaries (GL 4.1, or
  // ARB_get_program_binary, which GL 3.3 may lack): without, nothing is kept or loaded.
  static bool driver_supports();

  // The identity of a program under the current context's driver.
  static std::string key(const char* vertex_source, const char* fragment_source);

  // A program linked from the stored binary of key; 0 when there is none the driver takes.
  GLuint load(const std::string& key) const;
  // Keeps a linked program's binary under key; quietly does nothing where that fails.
  void store(const std::string& key, GLuint program) const;

  const std::filesystem::path& folder() const { return _folder; }

 private:
  std::filesystem::path file_for(const std::string& key) const;
  std::filesystem::path _folder;
};

}  // namespace engine
