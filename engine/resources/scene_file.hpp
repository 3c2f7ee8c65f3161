#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Our own scene file: a few "key = value" lines that wrap a model file, saying where it
// stands, which way it faces and what its clips are called.
//
//   # comment
//   model = body.fbx            (relative to the scene file's folder)
//   offset = 0 -0.9 0           (optional; in the model's own units)
//   yaw = 90                    (optional; the way the model faces, in degrees, below)
//   clip.walk_forward = "Walk"  (optional, any number; a name for one of the file's clips)
struct SceneFile {
  static constexpr const char* EXTENSION = "dscene";

  std::filesystem::path model;
  // Absent when the file leaves the model where it stands.
  std::optional<glm::vec3> offset;
  float yaw_degrees = 0.0f;
  // (name, the file's own clip name), in the file's order.
  std::vector<std::pair<std::string, std::string>> clip_names;

  // The file's contents, or the reason they cannot be used.
  static std::optional<SceneFile> parse(const std::string& text, const std::filesystem::path& folder,
                                        std::string& error);

  // The turn about the vertical axis that brings a model facing `yaw_degrees` (0 along +z,
  // 90 along +x) round to face +z.
  static glm::quat facing_turn(float yaw_degrees);
};

}  // namespace engine
