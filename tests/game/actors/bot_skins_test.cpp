/*
 * Checks the styles a bot can have: their labels, whether they spin, and the node trees built for
 * them. Sizes are measured on each part's box after its own transform, so they hold for the part
 * as it stands in the visual and not for the bare mesh.
 */
#include "game/actors/bot_skins.hpp"

#include <gtest/gtest.h>

#include "engine/core/node3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/actors/bot.hpp"

using game::BotSkins;

namespace {

// Parts are found by node name, so renaming a node in a visual breaks these tests even when the
// look is the same.
engine::MeshInstance3D* part(const engine::Node3D& visual, const char* name) {
  return visual.get_node<engine::MeshInstance3D>(name);
}
// The part's box in its visual's frame.
engine::Aabb box_of(const engine::MeshInstance3D* p) { return p->get_aabb().transformed(p->transform()); }

// Names match exactly, case included: "coin" is as unknown as "Dragon". An unknown name gets the
// neutral label "Bots" and does not spin.
TEST(BotSkins, LabelsAndSpinByStyle) {
  struct Case {
    const char* name;
    const char* plural;
    bool spins;
  };
  const Case cases[] = {{"Coin", "Coins", true},         {"Creature", "Creatures", false},
                        {"Robot", "Robots", false},      {"", "Bots", false},
                        {"coin", "Bots", false},         {"Dragon", "Bots", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(BotSkins::plural_label(c.name), c.plural) << c.name;
    EXPECT_EQ(BotSkins::spins(c.name), c.spins) << c.name;
  }
  std::vector<std::string> names = BotSkins::list_names();
  EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Creature", "Robot"}));
  names.clear();
  EXPECT_EQ(BotSkins::list_names().size(), 3u);
  EXPECT_EQ(BotSkins::list_names().front(), BotSkins::DEFAULT_NAME);
}

TEST(BotSkins, TheCoinStandsOnItsRimJustAboveTheFloor) {
  // An unknown style is built as the coin, so a stale or mistyped name still gives a visible bot,
  // although its label and spin do not follow the coin's.
  for (const char* name : {"Coin", "Dragon"}) {
    const auto coin = BotSkins::build_visual(name);
    auto* rim = part(*coin, "Rim");
    auto* face = part(*coin, "Face");
    ASSERT_NE(rim, nullptr) << name;
    ASSERT_NE(face, nullptr);
    // Axis along x: the coin's faces look toward +-x, 0.01 proud of the rim on each side.
    const engine::Aabb rim_box = box_of(rim);
    EXPECT_NEAR(rim_box.size.x, 0.14f, 1e-4f);
    EXPECT_NEAR(box_of(face).size.x, 0.16f, 1e-4f);
    // The lowest point 0.02 above the floor, which lies HALF_HEIGHT under the origin.
    EXPECT_NEAR(rim_box.position.y + game::Bot::HALF_HEIGHT, 0.02f, 2e-3f);
    EXPECT_TRUE(face->material_override->emission_enabled);
    EXPECT_FLOAT_EQ(face->material_override->emission_energy, 0.4f);
    EXPECT_FLOAT_EQ(rim->material_override->metallic, 0.7f);
  }
}

TEST(BotSkins, CreatureAndRobotHaveTheirOwnLooksAndFreshMaterials) {
  const auto creature = BotSkins::build_visual("Creature");
  ASSERT_EQ(creature->child_count(), 3u);
  auto* body = part(*creature, "Body");
  auto* head = part(*creature, "Head");
  auto* tail = part(*creature, "Tail");
  ASSERT_TRUE(body && head && tail);
  // One material for the three parts; the head toward +x, the thin tail tip toward -x.
  EXPECT_EQ(body->material_override, head->material_override);
  EXPECT_EQ(tail->material_override, head->material_override);
  EXPECT_EQ(head->position, glm::vec3(0.22f, 0.02f, 0.0f));
  // The body is stretched along its heading and flattened: 0.32 x 1.6 = 0.512 long and 0.28 x 0.85
  // = 0.238 high.
  EXPECT_NEAR(box_of(body).size.x, 0.32f * 1.6f, 2e-3f);
  EXPECT_NEAR(box_of(body).size.y, 0.28f * 0.85f, 2e-3f);
  EXPECT_NEAR(box_of(tail).size.x, 0.3f, 1e-3f);

  const auto robot = BotSkins::build_visual("Robot");
  auto* disc = part(*robot, "Body");
  auto* light = part(*robot, "Light");
  ASSERT_TRUE(disc && light);
  EXPECT_NEAR(box_of(disc).size.y, 0.16f, 1e-4f);
  EXPECT_EQ(light->position, glm::vec3(0.15f, 0.1f, 0.0f));
  EXPECT_FLOAT_EQ(light->material_override->emission_energy, 1.5f);

  // Every visual gets materials of its own.
  const auto second = BotSkins::build_visual("Robot");
  // Compared by pointer: with a shared material, a change made for one bot would show on the
  // others.
  EXPECT_NE(part(*second, "Light")->material_override, light->material_override);
}

}  // namespace
