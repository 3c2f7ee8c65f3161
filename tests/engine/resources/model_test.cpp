/*
 * Loads real model files from the asset folder and checks clips, node trees, meshes and skinning,
 * then writes broken files to a temporary folder and checks how loading fails. A loaded model is
 * turned into node trees by instantiate, and the helpers search those trees and the clips' tracks.
 * The asset folder comes from an environment variable or, without it, from "assets" under the
 * working directory, so the first three tests need that content in place.
 */
#include "engine/resources/model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/animation/animation_player.hpp"
#include "engine/core/node3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "support/temp_dir.hpp"

using engine::Model;

namespace {

// Without the variable the path is relative, so the result then depends on the directory the tests
// are started from.
std::filesystem::path asset(const std::string& relative) {
  const char* root = std::getenv("DODGEROOM_ASSETS");
  return std::filesystem::path(root ? root : "assets") / relative;
}

const std::string ANIM = "models/characters_deferred/mixamo_default/anim/";

// Points into the clip's own track list, so the clip must outlive the result. Null means the clip
// has no position track for the hips.
const engine::AnimationTrack* hips_position(const engine::Animation& clip) {
  const int i = clip.find_track("mixamorig1_Hips", engine::TrackType::POSITION);
  return i < 0 ? nullptr : &clip.tracks[i];
}

// Walks depth first, listing a child before its own descendants. The node passed in is not tested
// itself, so a mesh at the root would not be listed.
std::vector<engine::MeshInstance3D*> meshes_under(engine::Node& node) {
  std::vector<engine::MeshInstance3D*> out;
  for (size_t i = 0; i < node.child_count(); ++i) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(node.child(i))) out.push_back(mi);
    for (auto* mi : meshes_under(*node.child(i))) out.push_back(mi);
  }
  return out;
}

}  // namespace

TEST(ModelTest, EachClipFileHoldsOneTakeWithTheHipsTravellingForwardInTheWalks) {
  for (const char* clip : {"walk_forward", "walk_backward", "jump", "duck", "die"}) {
    const auto model = Model::load(asset(ANIM + clip + ".fbx"));
    ASSERT_TRUE(model) << clip;
    ASSERT_EQ(model->animations.size(), 1u) << clip;
    EXPECT_EQ(model->animations[0].first, "mixamo_com") << clip;
    const auto* hips = hips_position(*model->animations[0].second);
    ASSERT_TRUE(hips) << clip;
    // Distance along z between the last key and the first. Only the two walks have a limit on it:
    // more than 1 forward, below -0.5 backward.
    const float travel = hips->vectors.back().z - hips->vectors.front().z;
    if (std::string(clip) == "walk_forward") EXPECT_GT(travel, 1.0f);
    if (std::string(clip) == "walk_backward") EXPECT_LT(travel, -0.5f);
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
  // Both checks must stop the test on failure, as the first element of each list is read below.
  ASSERT_EQ(ma.size(), mb.size());
  ASSERT_FALSE(ma.empty());
  // Compares the mesh handles for identity, then the nodes: one mesh is shared by two separate
  // nodes, so a change to a mesh through one instance would show in the other.
  EXPECT_EQ(ma[0]->mesh, mb[0]->mesh);
  EXPECT_NE(ma[0], mb[0]);
  EXPECT_FALSE(ma[0]->is_skinned());
}

TEST(ModelTest, AFileThatCannotBeReadGivesOneLineAndNoModel) {
  test_support::TempDir dir;
  const auto broken = dir.write("broken.glb", "glTF this is not");
  const auto empty_scene = dir.write("empty.dscene", "offset = 0 1 0\n");
  const auto missing_model = dir.write("missing.dscene", "model = nowhere.glb\n");
  // A scene naming itself as its model must end in a failure instead of loading itself without
  // end.
  const auto self = dir.write("self.dscene", "model = self.dscene\n");
  for (const auto& file : {broken, empty_scene, missing_model, self, dir.path() / "absent.fbx"}) {
    // Captured anew for each file, so that a message about one cannot satisfy the check for the
    // next.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Model::load(file)) << file;
    const std::string err = testing::internal::GetCapturedStderr();
    // The message must name the file that was asked for: for missing.dscene that is the scene,
    // even though the absent file is nowhere.glb.
    EXPECT_NE(err.find(file.filename().string()), std::string::npos) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}
