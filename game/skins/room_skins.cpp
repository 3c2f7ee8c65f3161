/*
 * Resolves a room skin's name and a surface's stem to an image path and hands it to
 * BallSkins::load_texture, which caches the texture and answers an empty path with null. Each
 * surface is looked up on its own, so a skin can supply a floor and leave the walls plain.
 */
#include "game/skins/room_skins.hpp"

#include <algorithm>

#include "engine/resources/resources.hpp"
#include "game/audio/voice_over.hpp"
#include "game/skins/ball_skins.hpp"

namespace game {

const std::vector<std::string> RoomSkins::TEXTURE_EXTENSIONS = {"png", "jpg", "jpeg"};

std::vector<std::string> RoomSkins::list_names(const engine::Resources& resources) {
  return BallSkins::skin_names(resources, SKINS_ROOT);
}

std::string RoomSkins::find_file(const engine::Resources& resources, const std::string& skin_name,
                                 const std::string& stem) {
  if (skin_name == DEFAULT_NAME) return "";
  const std::string folder = std::string(SKINS_ROOT) + "/" + skin_name;
  for (const auto& entry : resources.list(folder)) {
    // Entries ending in a slash are folders. The empty test must come first, since back() on an
    // empty string is undefined.
    if (!entry.empty() && entry.back() == '/') continue;
    // The stripped name serves both for the match and for the path returned, not the entry as
    // listed.
    const std::string clean = VoiceOver::strip_descriptor_suffixes(entry);
    const size_t dot = clean.rfind('.');
    // The stem ends at the last dot and must match in full: "floor_albedo.png" fits, while
    // "floor_albedo_old.png" and "floor_albedo.old.png" do not. A name without a dot is passed
    // over.
    if (dot == std::string::npos || clean.compare(0, dot, stem) != 0 || dot != stem.size())
      continue;
    const std::string ext = VoiceOver::lower_extension(clean);
    if (std::find(TEXTURE_EXTENSIONS.begin(), TEXTURE_EXTENSIONS.end(), ext) !=
        TEXTURE_EXTENSIONS.end())
      return folder + "/" + clean;
  }
  return "";
}

std::shared_ptr<engine::Texture> RoomSkins::floor_texture(engine::Resources& resources,
                                                          const std::string& skin_name) {
  return BallSkins::load_texture(resources, find_file(resources, skin_name, FLOOR_STEM));
}

std::shared_ptr<engine::Texture> RoomSkins::ceiling_texture(engine::Resources& resources,
                                                            const std::string& skin_name) {
  return BallSkins::load_texture(resources, find_file(resources, skin_name, CEILING_STEM));
}

std::shared_ptr<engine::Texture> RoomSkins::wall_texture(engine::Resources& resources,
                                                         const std::string& skin_name) {
  return BallSkins::load_texture(resources, find_file(resources, skin_name, WALL_STEM));
}

}  // namespace game
