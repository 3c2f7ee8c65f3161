/*
 * Parses small "key = value" texts that describe a model and checks every field that comes out,
 * then the turn that goes with a yaw. A good text must give a scene, a table of broken ones must
 * each give no scene and a filled error, and the turn is judged by the direction it produces.
 */
#include "engine/resources/scene_file.hpp"

#include <gtest/gtest.h>

using engine::SceneFile;

TEST(SceneFileTest, ReadsTheModelItsPlaceFacingAndClipNames) {
  std::string error;
  // The second argument is the folder that the model's name is joined to, so body.fbx becomes
  // chars/hero/body.fbx.
  const auto scene = SceneFile::parse(
      "# centred\nmodel = body.fbx\n  offset = 0 -0.9 0.5  # feet at origin\nyaw = -90\n"
      "clip.walk_forward = \"Walk # slow\"  # a name may hold a hash\nclip.die = Death\n",
      "chars/hero", error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->model, std::filesystem::path("chars/hero/body.fbx"));
  EXPECT_EQ(scene->offset, glm::vec3(0.0f, -0.9f, 0.5f));
  EXPECT_FLOAT_EQ(scene->yaw_degrees, -90.0f);
  // The pairs are compared as a list, so the clips must keep the order they have in the text.
  EXPECT_EQ(scene->clip_names, (std::vector<std::pair<std::string, std::string>>{
                                   {"walk_forward", "Walk # slow"}, {"die", "Death"}}));

  const auto plain = SceneFile::parse("model = a.glb\n", ".", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->offset);
  EXPECT_FLOAT_EQ(plain->yaw_degrees, 0.0f);
  EXPECT_TRUE(plain->clip_names.empty());
}

TEST(SceneFileTest, RefusesWhatItCannotUse) {
  for (const char* text :
       {"offset = 0 1 0\n", "model = a.glb\noffset = 1 2\n", "model = a.glb\noffset = 1 2 3 4\n",
        "model = a.glb\nscale = 2\n", "model =\n", "", "model = a.glb\nyaw = left\n",
        "model = a.glb\nyaw = 90 90\n", "model = a.glb\nclip.idle =\n",
        "model = a.glb\nclip.idle = \"Idle\n", "model = a.glb\nclip. = \"Idle\"\n"}) {
    // A fresh string for each text, so a message left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(SceneFile::parse(text, ".", error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SceneFileTest, TheFacingTurnBringsTheModelsFrontToFaceTheViewer) {
  struct Case {
    float yaw;
    glm::vec3 front;  // where the model looks in its own file
  };
  for (const Case& c :
       {Case{0.0f, {0, 0, 1}}, Case{90.0f, {1, 0, 0}}, Case{-90.0f, {-1, 0, 0}},
        Case{180.0f, {0, 0, -1}}, Case{45.0f, glm::normalize(glm::vec3(1, 0, 1))}}) {
    // A yaw of 90 goes with a front along +X, and the turn must carry that front to (0, 0, 1).
    const glm::vec3 turned = SceneFile::facing_turn(c.yaw) * c.front;
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f) << c.yaw;
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f) << c.yaw;
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f) << c.yaw;
  }
}
