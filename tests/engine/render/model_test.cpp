/*
 * Loads model files and checks what comes out: clips, node trees, materials and the messages for
 * files that fail. A loaded model serves as a template, from which instantiate() builds a new tree
 * of nodes that shares the meshes. A .dscene file wraps another model, possibly another wrapper,
 * and can add an offset, a yaw or names for its clips. Some tests read real assets and so depend
 * on the folder that asset() resolves; others write small files into a temporary folder.
 */
#include "engine/render/model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image_write.h>

#include "engine/animation/animation_player.hpp"
#include "engine/core/node3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/texture.hpp"
#include "support/temp_dir.hpp"

using engine::Model;

namespace {

// The environment variable replaces the default folder, which is relative to the working
// directory. Run from elsewhere without it, the asset tests don't find their files.
std::filesystem::path asset(const std::string& relative) {
  const char* root = std::getenv("DODGEROOM_ASSETS");
  return std::filesystem::path(root ? root : "assets") / relative;
}

const std::string ANIM = "models/characters_deferred/mixamo_default/anim/";

// Gives null when the clip has no position track for the hips. The pointer leads into the clip's
// own track list, so it must not outlive the clip.
const engine::AnimationTrack* hips_position(const engine::Animation& clip) {
  const int i = clip.find_track("mixamorig1_Hips", engine::TrackType::POSITION);
  return i < 0 ? nullptr : &clip.tracks[i];
}

// Goes depth first, each mesh before those beneath it; the starting node itself is not considered.
// The pointers are borrowed from the tree and must not outlive it.
std::vector<engine::MeshInstance3D*> meshes_under(engine::Node& node) {
  std::vector<engine::MeshInstance3D*> out;
  for (size_t i = 0; i < node.child_count(); ++i) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(node.child(i))) out.push_back(mi);
    for (auto* mi : meshes_under(*node.child(i))) out.push_back(mi);
  }
  return out;
}

}  // namespace

// Forward is +z: the hips' last key lies more than 1 ahead of the first in walk_forward and more
// than 0.5 behind it in walk_backward. The other clips need a hips track, but their travel is not
// checked.
TEST(ModelTest, EachClipFileHoldsOneTakeWithTheHipsTravellingForwardInTheWalks) {
  for (const char* clip : {"walk_forward", "walk_backward", "jump", "duck", "die"}) {
    const auto model = Model::load(asset(ANIM + clip + ".fbx"));
    ASSERT_TRUE(model) << clip;
    ASSERT_EQ(model->animations.size(), 1u) << clip;
    EXPECT_EQ(model->animations[0].first, "mixamo_com") << clip;
    const auto* hips = hips_position(*model->animations[0].second);
    ASSERT_TRUE(hips) << clip;
    const float travel = hips->vectors.back().z - hips->vectors.front().z;
    if (std::string(clip) == "walk_forward") {
      EXPECT_GT(travel, 1.0f);
    }
    if (std::string(clip) == "walk_backward") {
      EXPECT_LT(travel, -0.5f);
    }
  }
}

TEST(ModelTest, AnInstanceHasItsNodesSkinnedMeshesAndClips) {
  const auto model = Model::load(asset("models/characters/mixamo_default/mixamo_default.dscene"));
  ASSERT_TRUE(model);
  auto instance = model->instantiate("hero");
  EXPECT_EQ(instance->name(), "hero");
  // The wrapper's node lifts the file's nodes by its offset.
  auto* wrapper = dynamic_cast<engine::Node3D*>(instance->child(0));
  ASSERT_TRUE(wrapper);
  EXPECT_NEAR(wrapper->position.y, -0.91f, 1e-6f);
  auto* hips = instance->find_descendant<engine::Node3D>();
  ASSERT_TRUE(hips);
  const auto meshes = meshes_under(*instance);
  ASSERT_FALSE(meshes.empty());
  for (auto* mi : meshes) EXPECT_TRUE(mi->is_skinned()) << mi->name();
  auto* player = instance->find_descendant<engine::AnimationPlayer>();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->animation_names(), std::vector<std::string>{"mixamo_com"});
}

TEST(ModelTest, TwoInstancesShareMeshesButNotNodes) {
  const auto model = Model::load(asset("models/characters/robot/robot.glb"));
  ASSERT_TRUE(model);
  auto a = model->instantiate("a"), b = model->instantiate("b");
  const auto ma = meshes_under(*a), mb = meshes_under(*b);
  ASSERT_EQ(ma.size(), mb.size());
  ASSERT_FALSE(ma.empty());
  // Both nodes hold the same mesh object, so a change to it, such as a new material in its slot,
  // would show in both instances.
  EXPECT_EQ(ma[0]->mesh, mb[0]->mesh);
  EXPECT_NE(ma[0], mb[0]);
}

TEST(ModelTest, AWrapperTurnsTheModelAndNamesItsClips) {
  test_support::TempDir dir;
  const std::string model =
      asset("../tests/fixtures/characters/feet_first/feet_first.glb").string();
  // In a clip line the left side is the name to be used and the right side the clip's name in the
  // model.
  const auto file = dir.write("hero.dscene", "model = " + model +
                                                 "\nyaw = 90\nclip.walk_forward = \"Walk\"\n"
                                                 "clip.die = \"Faint\"\n");
  testing::internal::CaptureStderr();
  const auto wrapped = Model::load(file);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(wrapped);
  // A clip the model lacks is said once and left out; the others stay.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Faint"), std::string::npos) << err;
  EXPECT_EQ(wrapped->clip_names,
            (std::vector<std::pair<std::string, std::string>>{{"walk_forward", "Walk"}}));
  EXPECT_FALSE(wrapped->offset_given);
  auto instance = wrapped->instantiate("hero");
  auto* top = dynamic_cast<engine::Node3D*>(instance->child(0));
  ASSERT_TRUE(top);
  const glm::vec3 front = top->rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  // A yaw of 90 carries +x to +z. A right-handed turn of +90 degrees about +y would give -z, so
  // the sign matters here.
  EXPECT_NEAR(front.z, 1.0f, 1e-5f);

  // hero.dscene is named without a folder and is found beside placed.dscene. What this load prints
  // is captured but not checked.
  testing::internal::CaptureStderr();
  const auto placed =
      Model::load(dir.write("placed.dscene", "model = hero.dscene\noffset = 0 1 0\n"));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->offset_given);
  EXPECT_EQ(placed->clip_names, wrapped->clip_names);  // the inner wrapper's names carry
}

TEST(ModelTest, AFileThatCannotBeReadGivesOneLineAndNoModel) {
  test_support::TempDir dir;
  const auto broken = dir.write("broken.glb", "glTF this is not");
  const auto empty_scene = dir.write("empty.dscene", "offset = 0 1 0\n");
  const auto missing_model = dir.write("missing.dscene", "model = nowhere.glb\n");
  // A wrapper that names itself must end in an error rather than in endless loading.
  const auto self = dir.write("self.dscene", "model = self.dscene\n");
  // A character cut short in the middle of its file, of each kind.
  std::vector<std::filesystem::path> files{broken, empty_scene, missing_model, self,
                                           dir.path() / "absent.fbx"};
  for (const char* whole : {"models/characters/robot/robot.glb", "models/characters/chibi/chibi.glb",
                            "models/characters/mixamo_default/mixamo_default.fbx"}) {
    std::ifstream in(asset(whole), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this, an asset that could not be opened would give empty pieces, which fail to load
    // for the wrong reason and let the test pass.
    ASSERT_GT(bytes.size(), 4096u) << whole;
    // The cuts fall at 10, 30, 50, 70 and 90 percent: 5000 bytes would give pieces of 500, 1500,
    // 2500, 3500 and 4500, each under its own name, such as robot3.glb.
    for (const size_t tenths : {1, 3, 5, 7, 9})
      files.push_back(dir.write(std::filesystem::path(whole).stem().string() + std::to_string(tenths) +
                                    std::filesystem::path(whole).extension().string(),
                                bytes.substr(0, bytes.size() * tenths / 10)));
  }
  for (const auto& file : files) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Model::load(file)) << file;
    const std::string err = testing::internal::GetCapturedStderr();
    // The message must name the file that was asked for: for missing.dscene it isn't enough to
    // name the nowhere.glb it points at.
    EXPECT_NE(err.find(file.filename().string()), std::string::npos) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(ModelTest, MaterialsBringTheirColourAndTextureFromTheFile) {
  test_support::TempDir dir;
  const uint8_t px[4] = {10, 200, 30, 255};
  ASSERT_NE(stbi_write_png((dir.path() / "green.png").c_str(), 1, 1, 4, px, 4), 0);
  // One triangle with texture coordinates, a half-linear red tint, metallic 0.25, rough 0.5.
  const auto file = dir.write("tri.gltf", R"({
    "asset": {"version": "2.0"},
    "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}],
    "images": [{"uri": "green.png"}],
    "textures": [{"source": 0}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 0, 0, 1],
                   "baseColorTexture": {"index": 0}, "metallicFactor": 0.25,
                   "roughnessFactor": 0.5}}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "material": 0}]}],
    "nodes": [{"name": "Tri", "mesh": 0, "translation": [0, 2, 0]}],
    "scenes": [{"nodes": [0]}], "scene": 0})");
  const auto model = Model::load(file);
  ASSERT_TRUE(model);
  auto instance = model->instantiate("tri");
  const auto meshes = meshes_under(*instance);
  ASSERT_EQ(meshes.size(), 1u);
  const engine::StandardMaterial* m = meshes[0]->active_material();
  ASSERT_TRUE(m);
  // glTF gives the base colour factor in linear light while albedo_color holds sRGB, so 0.5 comes
  // out as about 0.735.
  EXPECT_NEAR(m->albedo_color.r, engine::linear_to_srgb(0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(m->metallic, 0.25f);
  EXPECT_FLOAT_EQ(m->roughness, 0.5f);
  ASSERT_TRUE(m->albedo_texture);
  EXPECT_EQ(m->albedo_texture->pixels()[1], 200);
  EXPECT_EQ(meshes[0]->get_aabb().size, glm::vec3(1.0f, 1.0f, 0.0f));
  // The glTF node's translation is found on the parent of the mesh instance, so a mesh's place
  // must be read through its parent.
  EXPECT_FLOAT_EQ(static_cast<engine::Node3D*>(meshes[0]->parent())->position.y, 2.0f);
}
