/*
 * Finds, loads, sizes and poses the characters' models. In instantiate_scaled a name becomes a
 * cached model, or the default one; the new instance is measured by walking its node tree, and the
 * resulting box gives first the scale and then the height to stand at. The first pose is set last,
 * so the measurement sees the instance as the model created it.
 */
#include "game/skins/character_skins.hpp"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/animation/animation_player.hpp"
#include "engine/core/node3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/render/visual_instance_3d.hpp"
#include "engine/render/model.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/scene_file.hpp"
#include "game/audio/voice_over.hpp"

namespace game {

// The wrapper's extension has to be in this list, since find_model_path looks for wrappers only
// among the paths this scan returns.
const std::vector<std::string> CharacterSkins::MODEL_EXTENSIONS = {"glb", "gltf", "fbx",
                                                                   engine::SceneFile::EXTENSION};

std::vector<std::string> CharacterSkins::list_names(const engine::Resources& resources) {
  std::vector<std::string> names = VoiceOver::discover_categories(resources, CHARACTERS_ROOT);
  std::sort(names.begin(), names.end());
  return names;
}

std::string CharacterSkins::find_model_path(const engine::Resources& resources,
                                            const std::string& character_name) {
  // An empty name finds nothing here, so _model_for goes on to the default character.
  if (character_name.empty()) return "";
  const auto paths =
      VoiceOver::scan_category(resources, CHARACTERS_ROOT, character_name, MODEL_EXTENSIONS);
  // A wrapper speaks for the model beside it.
  const std::string wrapper = std::string(".") + engine::SceneFile::EXTENSION;
  // All paths are checked before the first is settled for, so a wrapper wins wherever it stands in
  // the list.
  for (const std::string& path : paths)
    if (path.size() > wrapper.size() &&
        path.compare(path.size() - wrapper.size(), wrapper.size(), wrapper) == 0)
      return path;
  return paths.empty() ? "" : paths.front();
}

float CharacterSkins::native_facing_offset(const engine::Resources& resources,
                                           const std::string& character_name) {
  const std::string marker = ALREADY_FACES_AWAY_MARKER;
  // The marker may be a file or a folder, whose entry ends in a slash. The whole name must match:
  // "already_faces_away.txt" does not count.
  for (const std::string& entry :
       resources.list(std::string(CHARACTERS_ROOT) + "/" + character_name))
    if (entry == marker || entry == marker + "/") return 0.0f;
  return glm::pi<float>();
}

std::shared_ptr<engine::Model> CharacterSkins::load_model(engine::Resources& resources,
                                                          const std::string& path) {
  if (path.empty()) return nullptr;
  return resources.cached<engine::Model>(
      path, [](const std::filesystem::path& file) { return engine::Model::load(file); });
}

std::shared_ptr<engine::Model> CharacterSkins::_model_for(engine::Resources& resources,
                                                          const std::string& character_name) {
  std::string path = find_model_path(resources, character_name);
  // A folder without a model is caught here, before loading; a file that cannot be read shows only
  // as a null model afterwards, hence the second fallback below.
  if (path.empty()) path = find_model_path(resources, DEFAULT_NAME);
  std::shared_ptr<engine::Model> model = load_model(resources, path);
  // A file that cannot be read stands for no model: the default one takes its place.
  if (!model && character_name != DEFAULT_NAME)
    model = load_model(resources, find_model_path(resources, DEFAULT_NAME));
  return model;
}

std::unique_ptr<engine::Node3D> CharacterSkins::instantiate_scaled(
    engine::Resources& resources, const std::string& character_name, float reference_height) {
  std::shared_ptr<engine::Model> model = _model_for(resources, character_name);
  if (!model) return nullptr;
  std::unique_ptr<engine::Node3D> instance = model->instantiate(character_name);
  // Measured before the scale is set: the box includes the instance's own transform, and both
  // calculations below expect the unscaled size.
  const engine::Aabb box = combined_mesh_aabb(*instance);
  const float scale = compute_auto_scale(box.size.y, reference_height);
  instance->scale = glm::vec3(scale);
  // A wrapper that sets the offset has placed the model itself.
  if (!model->offset_given) instance->position.y = grounding_lift(box, scale, reference_height);
  _settle_rigged_pose(*instance);
  return instance;
}

std::vector<std::pair<std::string, std::string>> CharacterSkins::clip_names(
    engine::Resources& resources, const std::string& character_name) {
  // Takes the same route as instantiate_scaled, so the names belong to the model that is really
  // shown, even when the default stands in.
  std::shared_ptr<engine::Model> model = _model_for(resources, character_name);
  return model ? model->clip_names : std::vector<std::pair<std::string, std::string>>{};
}

float CharacterSkins::compute_auto_scale(float current_height, float reference_height) {
  // A model 2.0 high for a reference of 1.8 gets 0.9. A height of zero, as when nothing visible
  // was found, keeps scale 1 and avoids the division.
  return current_height > 0.0f ? reference_height / current_height : 1.0f;
}

float CharacterSkins::grounding_lift(const engine::Aabb& box, float scale, float reference_height) {
  // With a reference of 1.8, a box bottom at -0.5 and scale 0.9 the lift is -0.9 + 0.45 = -0.45;
  // the scaled bottom, -0.45, then lands at -0.9, half the body's height below its centre.
  return -reference_height * 0.5f - box.position.y * scale;
}

engine::Aabb CharacterSkins::merge_transformed_aabbs(const std::vector<AabbEntry>& entries) {
  // The first corner seeds both bounds, so the origin is not drawn into a box that lies away from
  // it. No entries give a box of zero size at the origin.
  bool started = false;
  glm::vec3 lo(0.0f), hi(0.0f);
  for (const auto& [transform, box] : entries)
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the corner, 5 being (1, 0, 1). All eight are needed, because
      // after a rotation any of them can be the outermost.
      const glm::vec3 corner = box.position + box.size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1);
      const glm::vec3 p = glm::vec3(transform * glm::vec4(corner, 1.0f));
      lo = started ? glm::min(lo, p) : p;
      hi = started ? glm::max(hi, p) : p;
      started = true;
    }
  return {lo, hi - lo};
}

engine::Aabb CharacterSkins::combined_mesh_aabb(const engine::Node& root) {
  std::vector<AabbEntry> entries;
  // Bones place a skinned mesh in the world; this takes it back to root's parent's frame.
  glm::mat4 from_world(1.0f);
  // The global transform is the parent's times the local one, so local times inverse global leaves
  // just the inverse of the parent's.
  if (const auto* n3 = dynamic_cast<const engine::Node3D*>(&root))
    from_world = n3->transform() * glm::inverse(n3->global_transform());
  _collect_mesh_entries(root, glm::mat4(1.0f), from_world, entries);
  return merge_transformed_aabbs(entries);
}

void CharacterSkins::_collect_mesh_entries(const engine::Node& node, const glm::mat4& parent,
                                           const glm::mat4& from_world,
                                           std::vector<AabbEntry>& entries) {
  const auto* n3 = dynamic_cast<const engine::Node3D*>(&node);
  // A node that is not 3D ends the branch: whatever hangs below it is not measured.
  if (!n3) return;
  const glm::mat4 transform = parent * n3->transform();
  const auto* mesh = dynamic_cast<const engine::MeshInstance3D*>(n3);
  // A skinned mesh's bounds come back in world space, so they are paired with from_world and not
  // with the accumulated transform. The else keeps the same mesh from being added a second time by
  // its own box.
  if (mesh && mesh->is_skinned())
    entries.emplace_back(from_world,
                         mesh->skin->posed_bounds(*mesh->mesh->geometry(), n3->global_transform()));
  else if (const auto* visual = dynamic_cast<const engine::VisualInstance3D*>(n3))
    entries.emplace_back(transform, visual->get_aabb());
  for (size_t i = 0; i < node.child_count(); ++i)
    _collect_mesh_entries(*node.child(i), transform, from_world, entries);
}

engine::AnimationPlayer* CharacterSkins::find_animation_player(const engine::Node& node) {
  // The node itself is not tested. A player nested inside an earlier 3D child is found before one
  // that is a direct but later child.
  for (size_t i = 0; i < node.child_count(); ++i) {
    engine::Node* child = node.child(i);
    if (auto* player = dynamic_cast<engine::AnimationPlayer*>(child)) return player;
    if (dynamic_cast<engine::Node3D*>(child))
      if (auto* found = find_animation_player(*child)) return found;
  }
  return nullptr;
}

void CharacterSkins::_settle_rigged_pose(engine::Node& root) {
  engine::AnimationPlayer* player = find_animation_player(root);
  if (!player) return;
  const std::vector<std::string> names = player->animation_names();
  if (names.empty()) return;
  // The clip has to be playing before seek can put its start onto the bones; stop then keeps it
  // from running on. A model without a player or clips has returned above and keeps the pose it
  // was created in.
  player->play(names.front());
  player->seek(0.0, true);
  player->stop();
}

}  // namespace game
