/*
 * Builds each bot look as a small tree of primitive meshes under one plain node, and answers what
 * a style is called and whether it turns. A style name is matched exactly to pick a private
 * builder, which makes its materials and hangs its parts on the container through the shared
 * helpers. No state is kept between calls, and the caller owns the tree it gets. Part positions
 * count from the bot's origin, not from the floor.
 */
#include "game/actors/bot_skins.hpp"

#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/node3d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/actors/bot.hpp"

namespace game {
namespace {

// Lays a cylinder's axis along x, its top end toward -x.
const glm::quat QUARTER_TURN_Z = glm::angleAxis(std::numbers::pi_v<float> / 2.0f, glm::vec3(0, 0, 1));

// Each call makes a new material, so changing one bot's colours leaves the other bots alone.
std::shared_ptr<engine::StandardMaterial> lit(engine::Color albedo, float metallic = 0.0f,
                                              float roughness = 1.0f) {
  auto m = std::make_shared<engine::StandardMaterial>();
  m->albedo_color = albedo;
  m->metallic = metallic;
  m->roughness = roughness;
  return m;
}

void glow(engine::StandardMaterial& m, engine::Color color, float energy) {
  m.emission_enabled = true;
  m.emission = color;
  m.emission_energy = energy;
}

// The container owns the part; the returned pointer is only for placing it while the container
// lives.
engine::MeshInstance3D* add_part(engine::Node3D& visual, const char* name,
                                 std::shared_ptr<engine::Mesh> mesh,
                                 std::shared_ptr<engine::StandardMaterial> material) {
  auto* part = visual.emplace_child<engine::MeshInstance3D>(name, std::move(mesh));
  part->material_override = std::move(material);
  return part;
}

// A sphere of the given radius whose full height is `height` (squashed or stretched).
engine::MeshInstance3D* add_sphere(engine::Node3D& visual, const char* name, float radius,
                                   float height, std::shared_ptr<engine::StandardMaterial> material) {
  auto* part = add_part(visual, name, engine::Mesh::sphere(radius), std::move(material));
  // Only y is scaled: the creature's body, radius 0.16 and height 0.28, gets 0.28 / 0.32 = 0.875.
  // The radius must not be zero.
  part->scale = {1.0f, height / (2.0f * radius), 1.0f};
  return part;
}

}  // namespace

std::string BotSkins::plural_label(const std::string& style_name) {
  if (style_name == "Coin") return "Coins";
  if (style_name == "Creature") return "Creatures";
  if (style_name == "Robot") return "Robots";
  return "Bots";
}

bool BotSkins::spins(const std::string& style_name) { return style_name == "Coin"; }

std::unique_ptr<engine::Node3D> BotSkins::build_visual(const std::string& style_name) {
  if (style_name == "Creature") return _build_creature();
  if (style_name == "Robot") return _build_robot();
  // The coin is the fallback, so an unknown name still gives a visual and not null.
  return _build_coin();
}

std::unique_ptr<engine::Node3D> BotSkins::_build_coin() {
  constexpr float RIM_RADIUS = 0.26f;
  // The coin stands on its rim, its lowest point 0.02 above the floor.
  constexpr float LIFT = RIM_RADIUS - Bot::HALF_HEIGHT + 0.02f;
  auto visual = std::make_unique<engine::Node3D>("Coin");
  auto* rim = add_part(*visual, "Rim", engine::Mesh::cylinder(RIM_RADIUS, RIM_RADIUS, 0.14f),
                       lit({0.75f, 0.55f, 0.12f, 1.0f}, 0.7f, 0.3f));
  auto face_material = lit({1.0f, 0.86f, 0.3f, 1.0f}, 0.5f, 0.25f);
  glow(*face_material, {0.7f, 0.55f, 0.15f, 1.0f}, 0.4f);
  // 0.01 proud of the rim on each side.
  auto* face = add_part(*visual, "Face", engine::Mesh::cylinder(0.19f, 0.19f, 0.16f), face_material);
  for (engine::MeshInstance3D* part : {rim, face}) {
    part->rotation = QUARTER_TURN_Z;
    part->position = {0.0f, LIFT, 0.0f};
  }
  return visual;
}

std::unique_ptr<engine::Node3D> BotSkins::_build_creature() {
  auto visual = std::make_unique<engine::Node3D>("Creature");
  auto fur = lit({0.55f, 0.42f, 0.32f, 1.0f});
  // Multiplying keeps the squash add_sphere set; plain assignment would lose it. The y scale ends
  // at 0.875 * 0.85, about 0.74.
  add_sphere(*visual, "Body", 0.16f, 0.28f, fur)->scale *= glm::vec3(1.6f, 0.85f, 1.0f);
  add_sphere(*visual, "Head", 0.1f, 0.2f, fur)->position = {0.22f, 0.02f, 0.0f};
  // Thick end at the body, the thin tip toward -x.
  auto* tail = add_part(*visual, "Tail", engine::Mesh::cylinder(0.015f, 0.05f, 0.3f), fur);
  tail->rotation = QUARTER_TURN_Z;
  // The tail spans x from -0.43 to -0.13, so its thick end sits inside the body, which reaches
  // -0.256.
  tail->position = {-0.28f, 0.0f, 0.0f};
  return visual;
}

std::unique_ptr<engine::Node3D> BotSkins::_build_robot() {
  auto visual = std::make_unique<engine::Node3D>("Robot");
  add_part(*visual, "Body", engine::Mesh::cylinder(0.27f, 0.27f, 0.16f),
           lit({0.25f, 0.27f, 0.3f, 1.0f}, 0.4f, 0.4f));
  auto light = lit({0.3f, 0.9f, 1.0f, 1.0f});
  glow(*light, {0.3f, 0.9f, 1.0f, 1.0f}, 1.5f);
  // The body's top is at 0.08 and the light spans 0.06 to 0.14, so it is partly sunk and does not
  // float.
  add_sphere(*visual, "Light", 0.04f, 0.08f, light)->position = {0.15f, 0.1f, 0.0f};
  return visual;
}

}  // namespace game
