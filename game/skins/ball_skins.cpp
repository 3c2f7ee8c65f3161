/*
 * Turns a ball skin's name into a texture in two steps: the name is resolved to the first image
 * path in its folder, and that path is loaded through the Resources cache. An empty path is the
 * signal between the two for "no texture", so the default skin and a folder without an image both
 * end as null.
 */
#include "game/skins/ball_skins.hpp"

#include <algorithm>

#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "game/audio/voice_over.hpp"

namespace game {

const std::vector<std::string> BallSkins::TEXTURE_EXTENSIONS = {"png", "jpg", "jpeg"};

std::vector<std::string> BallSkins::list_names(const engine::Resources& resources) {
  return skin_names(resources, SKINS_ROOT);
}

std::vector<std::string> BallSkins::skin_names(const engine::Resources& resources,
                                               const std::string& root) {
  std::vector<std::string> names = VoiceOver::discover_categories(resources, root);
  // Sorting comes before the default goes in: with folders "wood" and "ice" the list is "none",
  // "ice", "wood", whereas a later sort would put "none" in the middle.
  std::sort(names.begin(), names.end());
  names.insert(names.begin(), DEFAULT_NAME);
  return names;
}

std::string BallSkins::find_texture_path(const engine::Resources& resources,
                                         const std::string& skin_name) {
  if (skin_name == DEFAULT_NAME) return "";
  const auto paths = VoiceOver::scan_category(resources, SKINS_ROOT, skin_name, TEXTURE_EXTENSIONS);
  return paths.empty() ? "" : paths.front();
}

std::shared_ptr<engine::Texture> BallSkins::get_texture(engine::Resources& resources,
                                                        const std::string& skin_name) {
  return load_texture(resources, find_texture_path(resources, skin_name));
}

std::shared_ptr<engine::Texture> BallSkins::load_texture(engine::Resources& resources,
                                                         const std::string& path) {
  if (path.empty()) return nullptr;
  return resources.cached<engine::Texture>(
      path, [](const std::filesystem::path& file) { return engine::Texture::load(file); });
}

}  // namespace game
