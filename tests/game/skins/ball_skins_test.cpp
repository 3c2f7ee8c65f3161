/*
 * Checks how ball skins are listed, how a skin's picture is found and how its texture is loaded.
 * Each test builds its own assets folder and reads it through a fresh resource store, so no cached
 * listing or texture carries over. The name none is answered without the disk, and a load is
 * remembered whether it worked or not.
 */
#include "game/skins/ball_skins.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "support/temp_dir.hpp"

using game::BallSkins;
using Names = std::vector<std::string>;

namespace {

class BallSkinsTest : public ::testing::Test {
 protected:
  BallSkinsTest() : res(dir.path()) {}
  // A 2x2 picture of one colour at assets/<relative>.
  void picture(const std::string& relative, uint8_t red) {
    const auto file = dir.write(relative);
    const uint8_t px[16] = {red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255};
    // The last argument is the row length in bytes: 2 pixels of 4 bytes make 8.
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, px, 8), 0);
  }

  // Declared before res, which is built from its path; members are built in this order and
  // destroyed in reverse.
  test_support::TempDir dir;
  engine::Resources res;
};

}  // namespace

TEST_F(BallSkinsTest, NamesAreNoneThenTheSortedFolders) {
  EXPECT_EQ(BallSkins::list_names(res), (Names{"none"}));
  dir.make_dir("skins/balls/stripes");
  dir.make_dir("skins/balls/Dots");
  dir.write("skins/balls/readme.txt");
  // The loose text file is left out, as only folders count as skins.
  EXPECT_EQ(BallSkins::list_names(res), (Names{"none", "Dots", "stripes"}));
}

TEST_F(BallSkinsTest, TheFirstImageInSortedOrderIsTheTexture) {
  picture("skins/balls/checker/b.png", 10);
  picture("skins/balls/checker/a.jpg", 20);
  // Sorts ahead of both pictures but is no image, so a.jpg is still the first.
  dir.write("skins/balls/checker/0.txt");
  EXPECT_EQ(BallSkins::find_texture_path(res, "checker"), "assets/skins/balls/checker/a.jpg");
  EXPECT_EQ(BallSkins::find_texture_path(res, "missing"), "");
  dir.make_dir("skins/balls/empty");
  EXPECT_EQ(BallSkins::get_texture(res, "empty"), nullptr);
}

TEST_F(BallSkinsTest, NoneNeverListsNorGivesATexture) {
  picture("skins/balls/none/a.png", 10);
  // An unchanged count shows that none is refused before its folder is looked at, even though a
  // picture lies there.
  const auto listed = res.listings_made();
  EXPECT_EQ(BallSkins::find_texture_path(res, "none"), "");
  EXPECT_EQ(BallSkins::get_texture(res, "none"), nullptr);
  EXPECT_EQ(res.listings_made(), listed);
}

TEST_F(BallSkinsTest, PackagedListingFindsTheImageBehindItsDescriptor) {
  picture("skins/balls/checker/tex.png", 30);
  // The listing names the picture twice, as itself and by its descriptor; the result is the path
  // without the .import ending.
  res.set_listing("assets/skins/balls/checker", {"tex.png.import", "tex.png"});
  EXPECT_EQ(BallSkins::find_texture_path(res, "checker"), "assets/skins/balls/checker/tex.png");
  auto tex = BallSkins::get_texture(res, "checker");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->pixels()[0], 30);
}

TEST_F(BallSkinsTest, TexturesAreLoadedOnceAndFailuresStay) {
  picture("skins/balls/checker/tex.png", 40);
  auto first = BallSkins::get_texture(res, "checker");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BallSkins::get_texture(res, "checker"), first);
  EXPECT_TRUE(res.is_cached<engine::Texture>("assets/skins/balls/checker/tex.png"));

  dir.write("skins/balls/broken/tex.png", "not a picture");
  EXPECT_EQ(BallSkins::get_texture(res, "broken"), nullptr);
  // The file is now a good picture, but the earlier failure is kept and it is not read again.
  picture("skins/balls/broken/tex.png", 50);
  EXPECT_EQ(BallSkins::get_texture(res, "broken"), nullptr);
}
