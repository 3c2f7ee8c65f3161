/*
 * Checks how a room skin's floor, ceiling and wall pictures are found by their file stem and
 * loaded. A test either writes a real picture to a temporary assets folder or replaces a folder's
 * listing by hand, which lets the name rules be tried without files. A missing surface or skin
 * gives no texture and is no error.
 */
#include "game/skins/room_skins.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/resources/texture.hpp"
#include "engine/resources/resources.hpp"
#include "support/temp_dir.hpp"

using game::RoomSkins;

namespace {

class RoomSkinsTest : public ::testing::Test {
 protected:
  RoomSkinsTest() : res(dir.path()) {}
  // Writes a single pixel of 4 bytes, so the row length passed to the writer is 4 as well.
  void picture(const std::string& relative) {
    const auto file = dir.write(relative);
    const uint8_t px[4] = {200, 100, 50, 255};
    ASSERT_NE(stbi_write_png(file.c_str(), 1, 1, 4, px, 4), 0);
  }

  // Must stay ahead of res, which takes its path when it is built.
  test_support::TempDir dir;
  engine::Resources res;
};

}  // namespace

TEST_F(RoomSkinsTest, EachSurfaceIsOptional) {
  picture("skins/rooms/placeholder/floor_albedo.png");
  EXPECT_NE(RoomSkins::floor_texture(res, "placeholder"), nullptr);
  EXPECT_EQ(RoomSkins::ceiling_texture(res, "placeholder"), nullptr);
  EXPECT_EQ(RoomSkins::wall_texture(res, "placeholder"), nullptr);
  EXPECT_EQ(RoomSkins::floor_texture(res, "missing"), nullptr);
  // The name none leads the list although no such folder was made.
  EXPECT_EQ(RoomSkins::list_names(res), (std::vector<std::string>{"none", "placeholder"}));
}

TEST_F(RoomSkinsTest, StemIsExactExtensionIsAnyCase) {
  struct Case {
    std::vector<std::string> entries;
    std::string stem, expected;
  };
  // A capital in the stem is refused while one in the extension is accepted. An .import entry
  // counts as the picture it describes; an extra part after the stem, a folder or a bare stem does
  // not count. Of two fitting files, the .jpeg is taken.
  const Case cases[] = {
      {{"floor_albedo.PNG"}, "floor_albedo", "floor_albedo.PNG"},
      {{"Floor_albedo.png"}, "floor_albedo", ""},
      {{"floor_albedo.png.import"}, "floor_albedo", "floor_albedo.png"},
      {{"floor_albedo.x.png", "floor_albedo.txt", "floor_albedo/"}, "floor_albedo", ""},
      {{"floor_albedo"}, "floor_albedo", ""},
      {{"wall_albedo.jpeg", "wall_albedo.png"}, "wall_albedo", "wall_albedo.jpeg"},
      {{"ceiling_albedo.png", "floor_albedo.jpg"}, "floor_albedo", "floor_albedo.jpg"},
  };
  for (const auto& c : cases) {
    // Every case reuses the same folder name, so a new listing must take effect at once over the
    // one before.
    res.set_listing("assets/skins/rooms/tiles", c.entries);
    EXPECT_EQ(RoomSkins::find_file(res, "tiles", c.stem),
              c.expected.empty() ? "" : "assets/skins/rooms/tiles/" + c.expected)
        << c.entries.front();
  }
}

TEST_F(RoomSkinsTest, PackagedListingLoadsTheImageAndCachesIt) {
  picture("skins/rooms/tiles/floor_albedo.png");
  // Only the descriptor is listed, yet the picture beside it is loaded, as its path is the entry
  // without .import.
  res.set_listing("assets/skins/rooms/tiles", {"floor_albedo.png.import"});
  auto floor = RoomSkins::floor_texture(res, "tiles");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->pixels()[0], 200);
  // The same texture comes back, not a second copy with equal pixels.
  EXPECT_EQ(RoomSkins::floor_texture(res, "tiles"), floor);
}

TEST_F(RoomSkinsTest, NoneNeverLooksAtTheDisk) {
  // A picture that would fit is put in place, so the null results come from the name alone; the
  // unchanged count shows that no folder was listed.
  picture("skins/rooms/none/floor_albedo.png");
  const auto listed = res.listings_made();
  EXPECT_EQ(RoomSkins::floor_texture(res, "none"), nullptr);
  EXPECT_EQ(RoomSkins::ceiling_texture(res, "none"), nullptr);
  EXPECT_EQ(RoomSkins::wall_texture(res, "none"), nullptr);
  EXPECT_EQ(res.listings_made(), listed);
}
