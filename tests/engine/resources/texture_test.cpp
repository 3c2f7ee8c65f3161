#include "engine/resources/texture.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("texture_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  // A 3x2 picture: red, green, blue on top; white, black, half-transparent grey below.
  std::filesystem::path write_png(const std::string& name) {
    const uint8_t px[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                          255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
    const auto path = _dir / name;
    EXPECT_NE(stbi_write_png(path.c_str(), 3, 2, 4, px, 3 * 4), 0);
    return path;
  }

  std::filesystem::path _dir;
};

TEST_F(TextureTest, DecodesPngRowsFromTheTop) {
  auto tex = Texture::load(write_png("rgb.png"));
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  ASSERT_EQ(tex->pixels().size(), 3u * 2 * 4);
  EXPECT_EQ(tex->pixels()[0], 255);       // top left red
  EXPECT_EQ(tex->pixels()[4 + 1], 255);   // top middle green
  EXPECT_EQ(tex->pixels()[8 + 2], 255);   // top right blue
  EXPECT_EQ(tex->pixels()[20 + 3], 128);  // bottom right alpha
  EXPECT_EQ(tex->gpu, nullptr);           // nothing uploaded without a draw
}

TEST_F(TextureTest, CachedByPathFailuresToo) {
  const auto path = write_png("cached.png");
  auto first = Texture::load(path);
  std::filesystem::remove(path);
  EXPECT_EQ(Texture::load(path), first);  // not decoded again
  EXPECT_EQ(Texture::load(_dir / "." / "cached.png"), first);

  const auto missing = _dir / "missing.png";
  EXPECT_EQ(Texture::load(missing), nullptr);
  EXPECT_TRUE(Texture::is_cached(missing));
  write_png("missing.png");
  EXPECT_EQ(Texture::load(missing), nullptr);  // a failed load is not tried again
}

TEST_F(TextureTest, NotAnImageGivesNullAndSaysSoOnce) {
  const auto path = _dir / "fake.png";
  std::ofstream(path) << "this is text, not a picture";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Texture::load(path), nullptr);
  EXPECT_EQ(Texture::load(path), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("fake.png"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::ofstream(_dir / "empty.jpg");
  EXPECT_EQ(Texture::load(_dir / "empty.jpg"), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Texture::load(_dir), nullptr);                 // a folder
  EXPECT_EQ(Texture::load(_dir / "absent.png"), nullptr);  // a lookup that finds nothing
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(TextureTest, PixelsLetGoAreDecodedAgainFromTheFile) {
  auto tex = Texture::load(write_png("again.png"));
  ASSERT_NE(tex, nullptr);
  const std::vector<uint8_t> decoded = tex->pixels();
  tex->release_pixels();
  EXPECT_FALSE(tex->holds_pixels());
  EXPECT_EQ(tex->pixels(), decoded);
  EXPECT_TRUE(tex->holds_pixels());

  // The file gone by the time they are asked for: a transparent picture of the same size.
  tex->release_pixels();
  std::filesystem::remove(_dir / "again.png");
  testing::internal::CaptureStderr();
  EXPECT_EQ(tex->pixels(), std::vector<uint8_t>(decoded.size(), 0));
  EXPECT_EQ(tex->pixels().size(), decoded.size());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("again.png"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(TextureRawTest, RawPixelsAndRevisions) {
  Texture tex(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(tex.pixels()[7], 8);
  EXPECT_TRUE(tex.path().empty());
  const uint64_t r = tex.revision();
  tex.set_pixels(1, 1, {9, 9, 9, 9});
  EXPECT_GT(tex.revision(), r);
  EXPECT_EQ(tex.width(), 1);
  tex.release_pixels();  // nothing could make them again
  EXPECT_EQ(tex.pixels(), std::vector<uint8_t>(4, 9));

  Texture wrong(2, 2, {1, 2, 3});  // too short: a transparent picture of the size asked
  EXPECT_EQ(wrong.pixels(), std::vector<uint8_t>(16, 0));
}

}  // namespace
}  // namespace engine
