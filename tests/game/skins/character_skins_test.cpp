/*
 * Checks how character models are found, measured, scaled to a reference height and set on the
 * feet. The first tests work on bare numbers and boxes, the next on small node trees, and the
 * later ones on folders, either listed by hand or shipped with the game. Measuring comes before
 * scaling: the box gives the height, the height gives the scale, and box and scale together give
 * the lift. A model that cannot be loaded gives way to the default character, and to no model when
 * that is missing too.
 */
#include "game/skins/character_skins.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animation_player.hpp"
#include "engine/core/node3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/resources.hpp"
#include "support/temp_dir.hpp"

using engine::Aabb;
using game::CharacterSkins;

namespace {

glm::mat4 up_by(float y) { return glm::translate(glm::mat4(1.0f), {0.0f, y, 0.0f}); }

// The shipped content.
struct Shipped {
  // Starts from the root that find_root reports for an empty argument, so these tests need the
  // game's assets within its reach.
  engine::Resources res{engine::Resources::find_root("")};
};

}  // namespace

TEST(CharacterSkinsTest, AutoScaleBringsAModelToTheReferenceHeight) {
  struct Case {
    float height, expected;
  };
  // The scale is the reference over the height: 2 / 4 = 0.5 and 2 / 1 = 2. A height of zero or
  // below gives 1, which avoids a division by zero and a mirrored model.
  for (const Case& c : {Case{4.0f, 0.5f}, Case{1.0f, 2.0f}, Case{2.0f, 1.0f}, Case{0.0f, 1.0f},
                        Case{-1.0f, 1.0f}})
    EXPECT_FLOAT_EQ(CharacterSkins::compute_auto_scale(c.height, 2.0f), c.expected) << c.height;
}

TEST(CharacterSkinsTest, BoxesMergeThroughTheirTransforms) {
  // A box is its lowest corner and its size, not two corners: this one runs from -1 to 1.
  const Aabb one = CharacterSkins::merge_transformed_aabbs({{glm::mat4(1.0f), {{-1, -1, -1}, {2, 2, 2}}}});
  EXPECT_EQ(one.position, glm::vec3(-1.0f));
  EXPECT_EQ(one.size, glm::vec3(2.0f));

  // Runs from -0.5 to 0.5 before the move, so raised by 5 it starts at 4.5 with its size
  // unchanged.
  const Aabb moved = CharacterSkins::merge_transformed_aabbs({{up_by(5.0f), {glm::vec3(-0.5f), glm::vec3(1.0f)}}});
  EXPECT_FLOAT_EQ(moved.position.y, 4.5f);
  EXPECT_FLOAT_EQ(moved.size.y, 1.0f);

  // The boxes span 0 to 1 and 2 to 3 in height; the merged one covers the gap as well and is 3
  // tall.
  const Aabb two = CharacterSkins::merge_transformed_aabbs(
      {{glm::mat4(1.0f), {{-1, 0, -1}, {2, 1, 2}}}, {up_by(2.0f), {{-0.5f, 0, -0.5f}, glm::vec3(1.0f)}}});
  EXPECT_FLOAT_EQ(two.position.y, 0.0f);
  EXPECT_FLOAT_EQ(two.size.y, 3.0f);

  // No boxes give a box of zeros, not the inverted bounds an empty minimum and maximum would
  // leave.
  const Aabb none = CharacterSkins::merge_transformed_aabbs({});
  EXPECT_EQ(none.position, glm::vec3(0.0f));
  EXPECT_EQ(none.size, glm::vec3(0.0f));
}

TEST(CharacterSkinsTest, AModelOfAnyHeightStandsOnTheFeet) {
  // The body is 2.0 tall about its centre: its feet are 1.0 below.
  struct Case {
    float lowest, height;
  };
  // Includes models far above and far below their origin. For lowest 3 and height 0.5 the scale is
  // 4, which puts the feet at 12 and the top at 14; a lift of -13 brings them to -1 and 1.
  for (const Case& c : {Case{0.0f, 1.8f}, Case{-0.9f, 1.8f}, Case{-1.0f, 2.0f}, Case{3.0f, 0.5f},
                        Case{-40.0f, 20.0f}, Case{-0.01f, 0.02f}}) {
    const Aabb box{{-0.3f, c.lowest, -0.2f}, {0.6f, c.height, 0.4f}};
    const float scale = CharacterSkins::compute_auto_scale(c.height, 2.0f);
    const float lift = CharacterSkins::grounding_lift(box, scale, 2.0f);
    EXPECT_NEAR(lift + c.lowest * scale, -1.0f, 1e-5f) << c.lowest;
    EXPECT_NEAR(lift + (c.lowest + c.height) * scale, 1.0f, 1e-5f) << c.lowest;
  }
}

TEST(CharacterSkinsTest, TheCombinedBoxCountsTheRootsOwnTransformAndSkipsOtherKinds) {
  engine::Node3D root("Model");
  root.position.y = 1.0f;
  root.scale = glm::vec3(2.0f);
  auto* part = root.emplace_child<engine::Node3D>("Part");
  part->position.y = 0.5f;
  // The unit box spans -0.5 to 0.5; the part raises it to 0 to 1, and the root doubles that and
  // adds 1, giving 1 to 3.
  part->emplace_child<engine::MeshInstance3D>("Box", engine::Mesh::box(glm::vec3(1.0f)));
  // A plain node's children are not visited.
  root.emplace_child<engine::Node>("Plain")->emplace_child<engine::MeshInstance3D>(
      "Hidden", engine::Mesh::box(glm::vec3(10.0f)));
  const Aabb box = CharacterSkins::combined_mesh_aabb(root);
  EXPECT_FLOAT_EQ(box.position.y, 1.0f);  // 1 + 2 x (0.5 - 0.5)
  EXPECT_FLOAT_EQ(box.size.y, 2.0f);
}

TEST(CharacterSkinsTest, ASkinnedMeshIsMeasuredWhereItsBonesDrawIt) {
  // As exporters write a rig: the mesh's node hangs under a turned node that the skinned
  // drawing ignores; its one bone stands at the root, lifted by the root's own transform.
  engine::Node3D root("Model");
  root.position.y = 1.0f;
  auto* turned = root.emplace_child<engine::Node3D>("Armature");
  // A quarter turn about x would swap the height of 2 with the depth of 0.5, so the sizes checked
  // below show whether this node was wrongly counted.
  turned->rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
  auto* bone = root.emplace_child<engine::Node3D>("Bone");
  const auto corners = engine::Mesh::box({1.0f, 2.0f, 0.5f})->geometry()->vertices();
  // The corners of a plain box are reused with one set of default weights for each vertex.
  auto geometry =
      std::make_shared<engine::MeshGeometry>(corners, std::vector<uint32_t>{0, 1, 2}, 0.0f,
                                             std::vector<engine::SkinWeights>(corners.size()));
  auto* mesh = turned->emplace_child<engine::MeshInstance3D>(
      "Body", std::make_shared<engine::Mesh>(geometry));
  mesh->skin = std::make_shared<engine::Skin>();
  // The identity matrix adds no offset of its own, so the body follows the bone and spans 0 to 2
  // once the root lifts it by 1.
  mesh->skin->add_joint(*bone, glm::mat4(1.0f));
  // Without this the test could pass on to measuring an ordinary mesh and miss its subject.
  ASSERT_TRUE(mesh->is_skinned());
  const Aabb box = CharacterSkins::combined_mesh_aabb(root);
  EXPECT_NEAR(box.position.y, 0.0f, 1e-5f);  // 1 - 2 / 2
  EXPECT_NEAR(box.size.y, 2.0f, 1e-5f);
  EXPECT_NEAR(box.size.z, 0.5f, 1e-5f);
}

TEST(CharacterSkinsTest, FoldersListAndFindTheirModelsAndMarkers) {
  test_support::TempDir dir;
  engine::Resources res(dir.path());
  const std::string root = CharacterSkins::CHARACTERS_ROOT;
  // The listings are given by hand, so no model files are needed. A trailing slash marks a folder,
  // which keeps notes.txt out of the names.
  res.set_listing(root, {"zed/", "chibi/", "fox/", "notes.txt"});
  res.set_listing(root + "/zed", {"zed.fbx", "b.glb.import", "z.dscene", "already_faces_away"});
  res.set_listing(root + "/chibi", {"readme.txt"});
  res.set_listing(root + "/fox", {"Fox.FBX", "fox.png"});
  // The names come back sorted, and chibi is among them although its folder holds no model.
  EXPECT_EQ(CharacterSkins::list_names(res), (std::vector<std::string>{"chibi", "fox", "zed"}));
  // The wrapper speaks for the models beside it.
  EXPECT_EQ(CharacterSkins::find_model_path(res, "zed"), root + "/zed/z.dscene");
  // The extension is matched whatever its letter case, and the path keeps the spelling of the
  // file.
  EXPECT_EQ(CharacterSkins::find_model_path(res, "fox"), root + "/fox/Fox.FBX");
  EXPECT_EQ(CharacterSkins::find_model_path(res, "chibi"), "");
  // The already_faces_away entry in zed's listing gives 0. Without it the offset is half a turn,
  // and the same goes for a folder that does not exist.
  EXPECT_FLOAT_EQ(CharacterSkins::native_facing_offset(res, "zed"), 0.0f);
  EXPECT_FLOAT_EQ(CharacterSkins::native_facing_offset(res, "chibi"), glm::pi<float>());
  EXPECT_FLOAT_EQ(CharacterSkins::native_facing_offset(res, "unknown"), glm::pi<float>());
}

TEST(CharacterSkinsTest, EveryShippedCharacterIsScaledToTheReferenceHeightOnTheFeet) {
  Shipped shipped;
  const auto names = CharacterSkins::list_names(shipped.res);
  // Guards the loop below, which would pass without checking a thing if the list were empty.
  ASSERT_GE(names.size(), 3u);
  bool one_faces_away = false;
  for (const std::string& name : names) {
    auto model = CharacterSkins::instantiate_scaled(shipped.res, name, 2.0f);
    ASSERT_TRUE(model) << name;
    EXPECT_EQ(model->name(), name);
    const Aabb box = CharacterSkins::combined_mesh_aabb(*model);
    EXPECT_NEAR(box.size.y, 2.0f, 1e-3f) << name;
    // Grounded, or (mixamo_default) placed by its wrapper about as well.
    EXPECT_NEAR(box.position.y, -1.0f, 0.02f) << name;
    // Gathered over the whole loop, as only some characters need the marker; the check after it
    // makes sure that one shipped folder has it.
    one_faces_away = one_faces_away || CharacterSkins::native_facing_offset(shipped.res, name) == 0.0f;
  }
  EXPECT_TRUE(one_faces_away);
}

TEST(CharacterSkinsTest, ARiggedModelSettlesInTheFirstFrameOfItsFirstClip) {
  Shipped shipped;
  auto model = CharacterSkins::instantiate_scaled(shipped.res, "chibi", 2.0f);
  ASSERT_TRUE(model);
  engine::AnimationPlayer* player = CharacterSkins::find_animation_player(*model);
  ASSERT_TRUE(player);
  // The pose has been applied to the nodes although the player is stopped.
  EXPECT_FALSE(player->is_playing());
  // The bind pose holds the arms out; the first frame lets them hang.
  auto* arm = model->get_node<engine::Node3D>("Armature/Hips/Chest/ArmL");
  ASSERT_TRUE(arm);
  EXPECT_GT(glm::angle(arm->rotation), 0.5f);
}

TEST(CharacterSkinsTest, AnUnknownNameGivesTheDefaultCharacterAndNoModelGivesNone) {
  Shipped shipped;
  auto model = CharacterSkins::instantiate_scaled(shipped.res, "nobody", 2.0f);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->get_node<engine::Node3D>("Armature/Hips/Chest/ArmL"));  // chibi's rig

  test_support::TempDir dir;
  // The folder is empty, so the default is missing as well and asking for it by name must end in
  // no model.
  engine::Resources empty(dir.path());
  EXPECT_FALSE(CharacterSkins::instantiate_scaled(empty, "chibi", 2.0f));
}

TEST(CharacterSkinsTest, ABrokenModelFallsBackToTheDefaultOnceAndIsReadOnce) {
  test_support::TempDir dir;
  dir.write("models/characters/broken/broken.glb", "not a model");
  engine::Resources res(dir.path());
  testing::internal::CaptureStderr();
  // The broken model fails first, then the default is tried and not found, so the result is empty
  // both times.
  EXPECT_FALSE(CharacterSkins::instantiate_scaled(res, "broken", 2.0f));  // no chibi here
  EXPECT_FALSE(CharacterSkins::instantiate_scaled(res, "broken", 2.0f));
  const std::string err = testing::internal::GetCapturedStderr();
  // Two calls leave one line: the failure is remembered and not reported again, and the missing
  // default adds no line of its own.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("broken.glb"), std::string::npos);
}
