/*
 * Records drawing calls and compares what they become once the pushed transform, tint and clip are
 * applied, then tests the atlas that stores glyph pictures. Each draw takes the state in force
 * when it is called, so the order of pushes and pops decides the expected values. The atlas is
 * filled until it grows and then until it refuses, while earlier places and pixels must survive.
 */
#include <gtest/gtest.h>

#include "engine/ui/recording_canvas.hpp"

using namespace engine;
using Kind = RecordingCanvas::Kind;

TEST(Canvas, TransformsModulatesAndClipsIntoScreenSpace) {
  RecordingCanvas canvas;
  canvas.push_transform(Transform2D{2.0f, {100.0f, 50.0f}});
  canvas.push_modulate({1.0f, 1.0f, 1.0f, 0.5f});
  // Scale 2 and offset (100, 50) turn the corner (10, 10) into (120, 70), the size 20x5 into 40x10
  // and the radius 4 into 8.
  canvas.draw_rect(Rect2(10, 10, 20, 5), {1, 0, 0, 1}, 4.0f);
  // The ring's alpha of 0.8 times the pushed 0.5 gives 0.4, and its line width of 3 doubles to 6.
  canvas.draw_ring({0, 0}, 10.0f, {1, 1, 1, 0.8f}, 3.0f);
  canvas.push_clip(Rect2(0, 0, 10, 10));             // screen (100,50)-(120,70)
  // The centre lands at (200, 150) with radius 10, well past the clip's end at (120, 70).
  canvas.draw_circle({50, 50}, 5.0f, {1, 1, 1, 1});  // fully outside: dropped
  canvas.draw_circle({5, 5}, 2.0f, {1, 1, 1, 1});
  canvas.pop_clip();
  canvas.pop_modulate();
  canvas.draw_rect(Rect2(0, 0, 1, 1), {1, 1, 1, 0});  // transparent: dropped
  canvas.pop_transform();
  canvas.draw_rect(Rect2(0, 0, 1, 1), {0, 0, 1, 1});

  const auto& cmds = canvas.commands();
  // Six draws were made and two dropped.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].kind, Kind::FILL_RECT);
  EXPECT_EQ(cmds[0].rect, Rect2(120, 70, 40, 10));
  EXPECT_FLOAT_EQ(cmds[0].corner_radius, 8.0f);
  EXPECT_FLOAT_EQ(cmds[0].color.a, 0.5f);
  EXPECT_EQ(cmds[1].kind, Kind::STROKE_CIRCLE);
  EXPECT_FLOAT_EQ(cmds[1].radius(), 20.0f);
  EXPECT_FLOAT_EQ(cmds[1].line_width, 6.0f);
  EXPECT_FLOAT_EQ(cmds[1].color.a, 0.4f);
  EXPECT_EQ(cmds[2].kind, Kind::FILL_CIRCLE);
  ASSERT_TRUE(cmds[2].clip.has_value());
  EXPECT_EQ(*cmds[2].clip, Rect2(100, 50, 20, 20));
  EXPECT_FALSE(cmds[3].clip.has_value());
  // With every push undone, the last rectangle is recorded exactly as given.
  EXPECT_EQ(cmds[3].rect, Rect2(0, 0, 1, 1));
}

TEST(Canvas, ColourGlyphsKeepTheirColoursAndTakeOnlyOpacity) {
  GlyphAtlas atlas(64, 64);
  GlyphRun run{&atlas,
               {{Rect2(0, -10, 8, 10), Rect2(1, 1, 8, 10), false},
                {Rect2(9, -10, 10, 10), Rect2(10, 1, 10, 10), true}},
               20.0f,
               "a!"};
  RecordingCanvas canvas;
  canvas.push_modulate({1, 1, 1, 0.5f});
  canvas.draw_glyphs(run, {5, 20}, {1, 0.9f, 0.4f, 1});
  ASSERT_EQ(canvas.commands().size(), 1u);
  const auto& g = canvas.commands()[0].glyphs;
  ASSERT_EQ(g.size(), 2u);
  // The run is drawn from (5, 20), so a glyph 10 above the baseline starts at y 10.
  EXPECT_EQ(g[0].rect, Rect2(5, 10, 8, 10));
  EXPECT_EQ(g[0].color, glm::vec4(1, 0.9f, 0.4f, 0.5f));
  // The yellowish text colour is left out for the coloured glyph. Only the pushed opacity of 0.5
  // reaches it.
  EXPECT_EQ(g[1].color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(canvas.texts(), std::vector<std::string>{"a!"});
}

TEST(GlyphAtlas, GrowsWithoutMovingPlacesAndBumpsItsVersion) {
  // 32 wide and 16 high, with 64 as the greatest height. Two 12x12 places fit side by side, so six
  // need three rows, at least 36 high, and force it to grow.
  GlyphAtlas atlas(32, 16, 64);
  const uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  auto first = atlas.allocate(2, 2);
  ASSERT_TRUE(first);
  atlas.write(*first, 2, 2, red);
  const uint64_t v = atlas.version();
  std::vector<glm::ivec2> places;
  for (int i = 0; i < 6; ++i) {
    auto p = atlas.allocate(12, 12);
    ASSERT_TRUE(p) << i;
    places.push_back(*p);
  }
  EXPECT_EQ(atlas.height(), 64);
  EXPECT_GT(atlas.version(), v);
  // Row times width plus column, times four bytes per pixel, gives the red byte of the first
  // glyph.
  const size_t at = (static_cast<size_t>(first->y) * atlas.width() + first->x) * 4;
  EXPECT_EQ(atlas.pixels()[at], 255);  // the first glyph is where it was
  for (size_t i = 0; i < places.size(); ++i)
    for (size_t j = i + 1; j < places.size(); ++j)
      EXPECT_FALSE(Rect2(places[i], {12, 12}).intersection(Rect2(places[j], {12, 12})).has_area());
  EXPECT_FALSE(atlas.allocate(40, 4));  // wider than the atlas
  // This loop ends only because the atlas refuses once it is full at its greatest height.
  while (atlas.allocate(12, 12)) {
  }
  EXPECT_EQ(atlas.height(), 64);  // full at its maximum: refuses instead of growing
}
