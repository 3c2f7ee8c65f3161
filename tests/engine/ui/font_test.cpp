/*
 * Measures, shapes and wraps text with a font library and no window. Shaping gives quads placed
 * around a baseline and leaves the glyph pictures in the library's atlas, which one test reads
 * back. Wrapping is tested against limits that are themselves measured, so the expected breaks do
 * not rest on fixed pixel widths. The last test uses a folder without fonts and expects one
 * message and empty results.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font_library.hpp"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
  // A reference into the library above. Members are built in the order they are declared, so the
  // library has to stay first.
  Font& font = fonts.font();
};

}  // namespace

TEST_F(FontTest, MeasuresWithoutAnyDisplay) {
  ASSERT_TRUE(font.is_loaded());
  EXPECT_FLOAT_EQ(font.measure_width("", 20), 0.0f);
  const float w20 = font.measure_width("Music: Off", 20);
  const float w40 = font.measure_width("Music: Off", 40);
  EXPECT_GT(w20, 50.0f);
  // Doubling the size need not double the width exactly, so the ratio may be off by 0.15.
  EXPECT_NEAR(w40 / w20, 2.0f, 0.15f);
  EXPECT_GT(font.measure_width("WWWW", 20), font.measure_width("iiii", 20));
  const glm::vec2 m = font.measure("Hit!", 30);
  EXPECT_GT(m.y, 30.0f);  // the line height exceeds the em size
  EXPECT_LT(m.y, 45.0f);
  EXPECT_GT(fonts.font(FontStyle::BOLD).measure_width("Score", 20),
            font.measure_width("Score", 20));
}

TEST_F(FontTest, ShapesSymbolsAndColourEmojiFromTheFallbacks) {
  // The check mark and the em dash come from the text face; the speech balloon from the
  // colour face, scaled to the text size.
  for (const char* s : {"\u2713", "\u2014"}) {
    GlyphRun run = font.shape(s, 20);
    // Each string is several bytes of UTF-8 but one character, so it must give one quad, not one
    // per byte.
    ASSERT_EQ(run.quads.size(), 1u) << s;
    EXPECT_FALSE(run.quads[0].colored) << s;
  }
  GlyphRun balloon = font.shape("\U0001F4AC Dev", 14);
  // Five characters give four quads, because the space has nothing to draw.
  ASSERT_EQ(balloon.quads.size(), 4u);
  EXPECT_TRUE(balloon.quads[0].colored);
  EXPECT_NEAR(balloon.quads[0].rect.size.y, 14.0f, 4.0f);
  EXPECT_FALSE(balloon.quads[1].colored);
  // Colour texels are in the atlas: some pixel of the emoji is neither white nor clear.
  const auto& px = fonts.atlas().pixels();
  const Rect2 uv = balloon.quads[0].uv;
  bool coloured = false;
  for (int y = 0; y < static_cast<int>(uv.size.y) && !coloured; ++y)
    for (int x = 0; x < static_cast<int>(uv.size.x); ++x) {
      // The place is in atlas pixels, so row times width plus column, times four, finds the red
      // byte.
      const size_t i =
          ((static_cast<size_t>(uv.position.y) + y) * fonts.atlas().width() + uv.position.x + x) *
          4;
      // White, grey and black have three equal channels, so a solid pixel with unequal ones must
      // come from a colour picture.
      if (px[i + 3] > 128 && (px[i] != px[i + 1] || px[i + 1] != px[i + 2])) coloured = true;
    }
  EXPECT_TRUE(coloured);
}

TEST_F(FontTest, RunAdvanceMatchesMeasureAndGlyphsSitOnTheBaseline) {
  GlyphRun run = font.shape("Ag", 24);
  EXPECT_FLOAT_EQ(run.advance, font.measure_width("Ag", 24));
  ASSERT_EQ(run.quads.size(), 2u);
  // Y grows downwards and the baseline is 0, so what stands above it is negative.
  EXPECT_LT(run.quads[0].rect.position.y, 0.0f);  // "A" stands above the baseline
  EXPECT_NEAR(run.quads[0].rect.end().y, 0.0f, 1.0f);
  EXPECT_GT(run.quads[1].rect.end().y, 2.0f);  // "g" hangs below it
  EXPECT_EQ(run.text, "Ag");
}

TEST_F(FontTest, WrapsAtWordsNewlinesAndInsideOverlongWords) {
  // The spare pixel keeps rounding from pushing the last word to the next line.
  const float width = font.measure_width("press R or tap", 20) + 1.0f;
  auto lines = font.wrap("press R or tap Restart to retry", 20, width);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "press R or tap");
  std::string joined;
  for (auto& l : lines) {
    EXPECT_LE(font.measure_width(l, 20), width) << l;
    // Joining the lines with single spaces must give back the text, so a break takes away its
    // space and nothing else.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, "press R or tap Restart to retry");

  // Two newlines in a row keep an empty line between them.
  EXPECT_EQ(font.wrap("one\n\ntwo", 20, 1000), (std::vector<std::string>{"one", "", "two"}));
  EXPECT_EQ(font.wrap("", 20, 100), std::vector<std::string>{""});
  // Wider spacing between fields stays within a line and goes at a break.
  EXPECT_EQ(font.wrap("Wave: 1   Time: 2.0s", 20, 1000),
            std::vector<std::string>{"Wave: 1   Time: 2.0s"});
  // The limit falls inside "Time:", so the line breaks before that word and the three spaces
  // vanish.
  EXPECT_EQ(font.wrap("Wave: 1   Time: 2.0s", 20, font.measure_width("Wave: 1   Ti", 20)),
            (std::vector<std::string>{"Wave: 1", "Time: 2.0s"}));

  // There is no space to break at, so the word is cut wherever the limit falls.
  auto pieces = font.wrap("Supercalifragilistic", 20, font.measure_width("Super", 20) + 0.5f);
  ASSERT_GE(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], "Super");
  std::string whole;
  for (auto& p : pieces) whole += p;
  EXPECT_EQ(whole, "Supercalifragilistic");
}

TEST(FontLibrary, MissingFontFilesSaySoOnceAndMeasureAsEmptyWithoutCrashing) {
  FontLibrary fonts({"/nonexistent/fonts"});
  // The capture starts after the library is built, so the message has to come from the first
  // request for a font.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fonts.font().is_loaded());
  // Asking for a second style must not add a second line.
  fonts.font(FontStyle::BOLD);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/nonexistent/fonts"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FLOAT_EQ(fonts.font().measure_width("abc", 20), 0.0f);
  EXPECT_TRUE(fonts.font().shape("abc", 20).quads.empty());
  // Nothing has any width without a font, so even a limit of 10 causes no break.
  EXPECT_EQ(fonts.font().wrap("a b", 20, 10).size(), 1u);
}
