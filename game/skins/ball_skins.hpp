#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

namespace game {

// The ball skins: one folder per skin under SKINS_ROOT, its first image is the texture.
class BallSkins {
 public:
  static constexpr const char* SKINS_ROOT = "assets/skins/balls";
  static const std::vector<std::string> TEXTURE_EXTENSIONS;
  // Always means no texture; never looked up on disk.
  static constexpr const char* DEFAULT_NAME = "none";

  // "none" first, then the skin folders sorted by character code.
  static std::vector<std::string> list_names(const engine::Resources& resources);
  // Empty for "none" or a folder without an image.
  static std::string find_texture_path(const engine::Resources& resources,
                                       const std::string& skin_name);
  // Null for "none", a folder without an image or an image that cannot be decoded.
  static std::shared_ptr<engine::Texture> get_texture(engine::Resources& resources,
                                                      const std::string& skin_name);

  // "none" and the sorted sub-folders of a skins root (shared with the room skins).
  static std::vector<std::string> skin_names(const engine::Resources& resources,
                                             const std::string& root);
  // The texture of a file, loaded once and kept, failures too; null for an empty path,
  // which leaves the cache alone (shared with the room skins).
  static std::shared_ptr<engine::Texture> load_texture(engine::Resources& resources,
                                                       const std::string& path);
};

}  // namespace game
