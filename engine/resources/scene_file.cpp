#include "engine/resources/scene_file.hpp"

#include <sstream>

namespace engine {
namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

std::optional<SceneFile> SceneFile::parse(const std::string& text,
                                          const std::filesystem::path& folder,
                                          std::string& error) {
  SceneFile scene;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : trimmed(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : trimmed(line.substr(eq + 1));
    const std::string where = "line " + std::to_string(number) + ": ";
    if (key == "model" && !value.empty()) {
      scene.model = folder / value;
    } else if (key == "offset") {
      std::istringstream in(value);
      glm::vec3 v;
      std::string rest;
      if (!(in >> v.x >> v.y >> v.z) || (in >> rest)) {
        error = where + "offset needs three numbers";
        return std::nullopt;
      }
      scene.offset = v;
    } else {
      error = where + "expected \"model = FILE\" or \"offset = X Y Z\"";
      return std::nullopt;
    }
  }
  if (scene.model.empty()) {
    error = "no model named";
    return std::nullopt;
  }
  return scene;
}

}  // namespace engine
