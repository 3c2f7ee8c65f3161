#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

namespace game {

// The room skins: one folder per skin under SKINS_ROOT with up to three images, named by
// the stems below, for the floor, the ceiling and the walls.
class RoomSkins {
 public:
  static constexpr const char* SKINS_ROOT = "assets/skins/rooms";
  static const std::vector<std::string> TEXTURE_EXTENSIONS;
  static constexpr const char* DEFAULT_NAME = "none";
  static constexpr const char* FLOOR_STEM = "floor_albedo";
  static constexpr const char* CEILING_STEM = "ceiling_albedo";
  static constexpr const char* WALL_STEM = "wall_albedo";

  static std::vector<std::string> list_names(const engine::Resources& resources);
  // Null when the skin has no such image (or it cannot be decoded): the plain colour shows.
  static std::shared_ptr<engine::Texture> floor_texture(engine::Resources& resources,
                                                        const std::string& skin_name);
  static std::shared_ptr<engine::Texture> ceiling_texture(engine::Resources& resources,
                                                          const std::string& skin_name);
  static std::shared_ptr<engine::Texture> wall_texture(engine::Resources& resources,
                                                       const std::string& skin_name);
  // The first file of the skin's folder, in listing order, whose name without its extension
  // is exactly the stem; empty for "none" or when there is none.
  static std::string find_file(const engine::Resources& resources, const std::string& skin_name,
                               const std::string& stem);
};

}  // namespace game
