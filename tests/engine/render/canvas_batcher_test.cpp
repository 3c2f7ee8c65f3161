/*
 * Checks how 2D drawing calls become vertices and batches. Each shape, picture or glyph adds a
 * quad of six vertices, and a batch covers a run of vertices that share a picture or glyph atlas
 * and a clip. Batches keep the order of the calls, since later drawing goes over earlier. Plain
 * shapes sample no picture and so can join whichever batch is open.
 */
#include "engine/render/canvas_batcher.hpp"

#include <gtest/gtest.h>

#include "engine/resources/texture.hpp"

namespace engine {
namespace {

class CanvasBatcherTest : public ::testing::Test {
 protected:
  CanvasBatcher canvas;
  // The byte counts follow from four channels a pixel: 2 x 2 x 4 is 16, and the single pixel below
  // takes 4.
  Texture picture{2, 2, std::vector<uint8_t>(16, 255)};
  Texture other{1, 1, std::vector<uint8_t>(4, 255)};
  GlyphAtlas atlas{64, 64};

  // Glyphs stand 10 apart on the line but 8 apart in the atlas, so mixing up the two rectangles
  // would show. Their top is 12 above the baseline.
  GlyphRun run(int glyphs) {
    GlyphRun r;
    r.atlas = &atlas;
    for (int i = 0; i < glyphs; ++i)
      r.quads.push_back({Rect2(i * 10.0f, -12.0f, 8.0f, 12.0f), Rect2(i * 8.0f, 0.0f, 8.0f, 12.0f)});
    return r;
  }
};

TEST_F(CanvasBatcherTest, ShapesJoinWhateverPictureIsOpen) {
  // Drawn before any picture is known; the batch it opens takes on the picture of the next call
  // instead of being closed.
  canvas.draw_rect(Rect2(0, 0, 100, 40), {1, 0, 0, 1}, 8.0f);
  canvas.draw_texture(picture, Rect2(0, 0, 10, 10));
  canvas.draw_circle({50, 50}, 10.0f, {0, 1, 0, 1});
  canvas.draw_texture(picture, Rect2(20, 0, 10, 10));
  canvas.draw_ring({50, 50}, 20.0f, {0, 0, 1, 1}, 2.0f);
  ASSERT_EQ(canvas.batches().size(), 1u);
  EXPECT_EQ(canvas.batches()[0].texture, &picture);
  EXPECT_EQ(canvas.batches()[0].count, 5u * 6);
  EXPECT_EQ(canvas.vertices().size(), 30u);
}

TEST_F(CanvasBatcherTest, APictureChangeOrAClipChangeStartsABatchInOrder) {
  canvas.draw_texture(picture, Rect2(0, 0, 10, 10));
  canvas.draw_texture(other, Rect2(0, 0, 10, 10));
  canvas.draw_glyphs(run(3), {10, 30}, {1, 1, 1, 1});
  // The atlas stays the same from here on, so the push and the pop alone split the glyphs into
  // three batches.
  canvas.push_clip(Rect2(0, 0, 50, 50));
  canvas.draw_glyphs(run(2), {10, 30}, {1, 1, 1, 1});
  canvas.pop_clip();
  canvas.draw_glyphs(run(1), {10, 30}, {1, 1, 1, 1});
  const auto& b = canvas.batches();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].texture, &picture);
  EXPECT_EQ(b[1].texture, &other);
  EXPECT_EQ(b[2].atlas, &atlas);
  EXPECT_EQ(b[2].count, 18u);
  EXPECT_TRUE(b[3].clip.has_value());
  EXPECT_EQ(*b[3].clip, Rect2(0, 0, 50, 50));
  EXPECT_FALSE(b[4].clip.has_value());
  // Each batch starts where the one before it ends, so no vertex is drawn twice or left out.
  for (size_t i = 1; i < b.size(); ++i) EXPECT_EQ(b[i].first, b[i - 1].first + b[i - 1].count);
}

TEST_F(CanvasBatcherTest, GlyphsKeepAtlasPixelsAndTheirColours) {
  canvas.draw_glyphs(run(2), {100, 50}, {1, 0.5f, 0, 1});
  const auto& v = canvas.vertices();
  ASSERT_EQ(v.size(), 12u);
  // The second glyph's first corner: origin + its rectangle, and its place in the atlas.
  EXPECT_EQ(v[6].position, glm::vec2(110, 38));
  EXPECT_EQ(v[6].uv, glm::vec2(8, 0));
  // The third vertex is the opposite corner: 8 + 8 across and 12 down. The values stay in atlas
  // pixels and are not divided by its size.
  EXPECT_EQ(v[8].uv, glm::vec2(16, 12));
  EXPECT_EQ(v[6].color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(v[6].sampled, 1.0f);
}

TEST_F(CanvasBatcherTest, ShapesCarryTheirDistanceFieldParameters) {
  canvas.draw_rect(Rect2(10, 20, 100, 40), {1, 1, 1, 1}, 50.0f);  // radius clamps to 20
  canvas.draw_rect_outline(Rect2(0, 0, 10, 10), {1, 1, 1, 1}, 4.0f);
  const auto& v = canvas.vertices();
  ASSERT_EQ(v.size(), 12u);
  // Half the size, the corner radius and the line width are what the shape is worked out from; a
  // width of zero means filled. The radius of 50 is cut to 20, half of the shorter side.
  EXPECT_EQ(v[0].half_size, glm::vec2(50, 20));
  EXPECT_FLOAT_EQ(v[0].shape.x, 20.0f);
  EXPECT_FLOAT_EQ(v[0].shape.y, 0.0f);
  // The quad reaches past the edge by the antialiasing margin.
  EXPECT_EQ(v[0].position, glm::vec2(9, 19));
  // Local coordinates count from the centre, so the corner is half the size plus the margin of 1:
  // 50 + 1 and 20 + 1, both negative.
  EXPECT_EQ(v[0].local, glm::vec2(-51, -21));
  // An outline's quad also covers the outer half of the line.
  EXPECT_EQ(v[6].position, glm::vec2(-3, -3));
  EXPECT_FLOAT_EQ(v[6].shape.y, 4.0f);
  EXPECT_FLOAT_EQ(v[6].sampled, 0.0f);
}

TEST_F(CanvasBatcherTest, ClearStartsAFreshFrame) {
  canvas.draw_rect(Rect2(0, 0, 10, 10), {1, 1, 1, 1});
  canvas.clear();
  EXPECT_TRUE(canvas.vertices().empty());
  EXPECT_TRUE(canvas.batches().empty());
  // The last rectangle picks a part of the picture in fractions of its size: from 0.5, a width of
  // 0.5 reaches 1 at the far corner.
  canvas.draw_texture(other, Rect2(0, 0, 10, 10), {1, 1, 1, 1}, Rect2(0.5f, 0, 0.5f, 1));
  ASSERT_EQ(canvas.batches().size(), 1u);
  EXPECT_EQ(canvas.vertices()[2].uv, glm::vec2(1, 1));
  EXPECT_EQ(canvas.vertices()[0].uv, glm::vec2(0.5f, 0));
}

}  // namespace
}  // namespace engine
