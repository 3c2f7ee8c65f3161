#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {

// Our own scene file: a few "key = value" lines that wrap a model file with an offset,
// so that a model whose origin is at its feet can stand with its middle at the origin.
//
//   # comment
//   model = body.fbx        (relative to the scene file's folder)
//   offset = 0 -0.9 0       (optional; in the model's own units)
struct SceneFile {
  static constexpr const char* EXTENSION = "dscene";

  std::filesystem::path model;
  glm::vec3 offset{0.0f};

  // The file's contents, or the reason they cannot be used.
  static std::optional<SceneFile> parse(const std::string& text, const std::filesystem::path& folder,
                                        std::string& error);
};

}  // namespace engine
