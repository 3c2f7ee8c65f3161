/*
 * Parses the text of a scene file into a SceneFile, or into one message that says why it cannot be
 * used. Each line loses its comment and outer blanks, is split at its first '=' and is then
 * matched by key. The first line that does not fit ends the parse, so a caller gets a whole scene
 * or none. A separate helper turns the yaw into a rotation.
 */
#include "engine/resources/scene_file.hpp"

#include <sstream>

namespace engine {
namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A name in double quotes or bare; empty when the quotes are unbalanced.
std::string unquoted(const std::string& value) {
  if (value.empty() || value.front() != '"')
    return value.find('"') == std::string::npos ? value : "";
  // A lone quote is both front and back, so the size is checked before the two are cut off.
  if (value.size() < 2 || value.back() != '"') return "";
  const std::string inner = value.substr(1, value.size() - 2);
  return inner.find('"') == std::string::npos ? inner : "";
}

// The line up to a '#' that is not inside a quoted clip name.
std::string without_comment(const std::string& line) {
  // An unclosed quote keeps a later '#' in the line; unquoted() then rejects the clip name.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

constexpr const char* CLIP_PREFIX = "clip.";

}  // namespace

std::optional<SceneFile> SceneFile::parse(const std::string& text,
                                          const std::filesystem::path& folder,
                                          std::string& error) {
  SceneFile scene;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the line in an
  // editor. A later model, offset or yaw line replaces an earlier one, while clip lines add up.
  for (int number = 1; std::getline(lines, line); ++number) {
    line = trimmed(without_comment(line));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : trimmed(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : trimmed(line.substr(eq + 1));
    const std::string where = "line " + std::to_string(number) + ": ";
    if (key == "model" && !value.empty()) {
      // An absolute path replaces the folder, as operator/ does.
      scene.model = folder / value;
    } else if (key == "offset") {
      std::istringstream in(value);
      glm::vec3 v;
      std::string rest;
      // The second read must fail: text left after the third number, as in "0 1 2 3", is an error.
      if (!(in >> v.x >> v.y >> v.z) || (in >> rest)) {
        error = where + "offset needs three numbers";
        return std::nullopt;
      }
      scene.offset = v;
    } else if (key == "yaw") {
      std::istringstream in(value);
      std::string rest;
      if (!(in >> scene.yaw_degrees) || (in >> rest)) {
        error = where + "yaw needs one number (degrees)";
        return std::nullopt;
      }
    } else if (key.rfind(CLIP_PREFIX, 0) == 0 && key.size() > std::string(CLIP_PREFIX).size()) {
      const std::string name = unquoted(value);
      if (name.empty()) {
        error = where + "a clip needs the file's clip name, as in clip.walk_forward = \"Walk\"";
        return std::nullopt;
      }
      scene.clip_names.emplace_back(key.substr(std::string(CLIP_PREFIX).size()), name);
    } else {
      error = where +
              "expected \"model = FILE\", \"offset = X Y Z\", \"yaw = DEGREES\" or "
              "\"clip.NAME = \\\"CLIP\\\"\"";
      return std::nullopt;
    }
  }
  if (scene.model.empty()) {
    error = "no model named";
    return std::nullopt;
  }
  return scene;
}

glm::quat SceneFile::facing_turn(float yaw_degrees) {
  // The sign is negative because a positive turn about +y carries +z towards +x: a model with yaw
  // 90 faces +x, and -90 degrees brings it back to +z.
  return glm::angleAxis(glm::radians(-yaw_degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace engine
