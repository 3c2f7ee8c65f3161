#include "engine/resources/scene_file.hpp"

#include <gtest/gtest.h>

using engine::SceneFile;

TEST(SceneFileTest, ReadsTheModelAndItsOffset) {
  std::string error;
  const auto scene =
      SceneFile::parse("# centred\nmodel = body.fbx\n  offset = 0 -0.9 0.5  # feet at origin\n",
                       "chars/hero", error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->model, std::filesystem::path("chars/hero/body.fbx"));
  EXPECT_EQ(scene->offset, glm::vec3(0.0f, -0.9f, 0.5f));
}

TEST(SceneFileTest, RefusesWhatItCannotUse) {
  for (const char* text : {"offset = 0 1 0\n", "model = a.glb\noffset = 1 2\n",
                           "model = a.glb\noffset = 1 2 3 4\n", "model = a.glb\nscale = 2\n",
                           "model =\n", ""}) {
    std::string error;
    EXPECT_FALSE(SceneFile::parse(text, ".", error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}
