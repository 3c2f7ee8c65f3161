#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace engine {
class AnimationPlayer;
class Model;
class Node;
class Node3D;
class Resources;
}  // namespace engine

namespace game {

// The playable characters: one folder per character under CHARACTERS_ROOT holding its
// model. A model is read once and kept (the cache lives in the Resources, one per process);
// every instance is scaled to the player's height, stood on the body's feet (unless a
// wrapper placed it) and set into its first pose.
class CharacterSkins {
 public:
  static constexpr const char* CHARACTERS_ROOT = "assets/models/characters";
  static const std::vector<std::string> MODEL_EXTENSIONS;
  static constexpr const char* DEFAULT_NAME = "chibi";
  static constexpr const char* ALREADY_FACES_AWAY_MARKER = "already_faces_away";

  // The character folders, sorted.
  static std::vector<std::string> list_names(const engine::Resources& resources);
  // The character folder's wrapper, else its first model file; empty if there is none.
  static std::string find_model_path(const engine::Resources& resources,
                                     const std::string& character_name);
  // 0 for a model already turned away from the viewer (its folder holds the marker), else π.
  static float native_facing_offset(const engine::Resources& resources,
                                    const std::string& character_name);
  // A new instance of the character (or of the default one), reference_height tall, in its
  // first pose; null when neither has a model that can be read.
  static std::unique_ptr<engine::Node3D> instantiate_scaled(engine::Resources& resources,
                                                            const std::string& character_name,
                                                            float reference_height);
  // The clip names the wrapper of the character's model gives (the default character's
  // when that one stands in): (the game's name, the file's own).
  static std::vector<std::pair<std::string, std::string>> clip_names(
      engine::Resources& resources, const std::string& character_name);
  // The model of a file, read at the first request and kept, failures too.
  static std::shared_ptr<engine::Model> load_model(engine::Resources& resources,
                                                   const std::string& path);

  static float compute_auto_scale(float current_height, float reference_height);
  // The height to set a model whose unscaled box is `box`, drawn at `scale`, so that its
  // lowest point is at the feet of a body reference_height tall centred on the origin.
  static float grounding_lift(const engine::Aabb& box, float scale, float reference_height);
  using AabbEntry = std::pair<glm::mat4, engine::Aabb>;
  static engine::Aabb merge_transformed_aabbs(const std::vector<AabbEntry>& entries);
  // The box around every visual object under root (a skinned mesh where its bones put it),
  // in root's parent's frame.
  static engine::Aabb combined_mesh_aabb(const engine::Node& root);

  // The first animation player under node, depth first, looking inside 3D objects only.
  static engine::AnimationPlayer* find_animation_player(const engine::Node& node);

 private:
  // The character's model, or the default one in its place; null when neither can be read.
  static std::shared_ptr<engine::Model> _model_for(engine::Resources& resources,
                                                   const std::string& character_name);
  static void _collect_mesh_entries(const engine::Node& node, const glm::mat4& parent,
                                    const glm::mat4& from_world, std::vector<AabbEntry>& entries);
  static void _settle_rigged_pose(engine::Node& root);
};

}  // namespace game
