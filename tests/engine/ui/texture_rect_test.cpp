/*
 * Checks how a picture is fitted into a control, first as pure arithmetic and then through a real
 * draw. The first test calls the static place function, which needs no tree; the second puts a
 * control in a UiTree and reads the recorded commands.
 */
#include "engine/ui/texture_rect.hpp"

#include <gtest/gtest.h>

#include "ui_tree.hpp"

using namespace engine;

// place writes two results: where the picture goes in the box, and which part of it is shown, in
// fractions. KEEP_ASPECT scales by the smaller ratio, 100/200, giving 100x50, and its centred form
// starts at (100 - 50) / 2 = 25. KEEP_ASPECT_COVERED uses the larger ratio, 1, so only the middle
// 100 of 200 columns fit: uv starts at 0.25 and is 0.5 wide.
TEST(TextureRect, StretchModesPlaceAndCropThePicture) {
  struct Case {
    TextureRect::StretchMode mode;
    Rect2 rect;
    Rect2 uv;
  };
  // A 200x100 picture in a 100x100 box.
  const Case cases[] = {
      {TextureRect::StretchMode::SCALE, Rect2(0, 0, 100, 100), Rect2(0, 0, 1, 1)},
      {TextureRect::StretchMode::KEEP, Rect2(0, 0, 200, 100), Rect2(0, 0, 1, 1)},
      {TextureRect::StretchMode::KEEP_CENTERED, Rect2(-50, 0, 200, 100), Rect2(0, 0, 1, 1)},
      {TextureRect::StretchMode::KEEP_ASPECT, Rect2(0, 0, 100, 50), Rect2(0, 0, 1, 1)},
      {TextureRect::StretchMode::KEEP_ASPECT_CENTERED, Rect2(0, 25, 100, 50), Rect2(0, 0, 1, 1)},
      {TextureRect::StretchMode::KEEP_ASPECT_COVERED, Rect2(0, 0, 100, 100),
       Rect2(0.25f, 0, 0.5f, 1)},
  };
  for (const auto& c : cases) {
    Rect2 rect, uv;
    TextureRect::place(c.mode, {200, 100}, {100, 100}, rect, uv);
    EXPECT_EQ(rect, c.rect) << static_cast<int>(c.mode);
    EXPECT_EQ(uv, c.uv) << static_cast<int>(c.mode);
  }
}

TEST(TextureRect, TakesThePictureSizeAndDrawsItTinted) {
  ui_test::UiTree t;
  // Four bytes for each pixel, all 255.
  auto picture = std::make_shared<Texture>(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
  auto* rect = t.add<TextureRect>("Picture", picture);
  rect->set_position({10, 20});
  // No size was set, so this one comes from the picture.
  EXPECT_EQ(rect->size(), glm::vec2(64, 32));
  rect->set_modulate({1, 0, 0, 0.5f});
  auto canvas = t.draw();
  ASSERT_EQ(canvas.commands().size(), 1u);
  // Refers into canvas, which must therefore stay a named variable while cmd is used.
  const auto& cmd = canvas.commands()[0];
  EXPECT_EQ(cmd.kind, RecordingCanvas::Kind::TEXTURE);
  EXPECT_EQ(cmd.texture, picture.get());
  EXPECT_EQ(cmd.rect, Rect2(10, 20, 64, 32));
  EXPECT_EQ(cmd.color, glm::vec4(1, 0, 0, 0.5f));
  // Without a picture it draws nothing and needs no room.
  rect->set_texture(nullptr);
  EXPECT_TRUE(t.draw().commands().empty());
  EXPECT_EQ(rect->combined_minimum_size(), glm::vec2(0, 0));
}
