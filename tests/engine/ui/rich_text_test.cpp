/*
 * Feeds small markup strings to the parser and compares the result with hand-written values.
 * parse_rich_text turns markup into lines, each holding an alignment and the spans of its text,
 * while strip_rich_text gives the same text with its recognised tags gone. The tests go from one
 * realistic message to the odd cases of nesting and malformed tags, then to parse_color on its
 * own.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds an expected span for comparison. The defaults, size 0 and no colour, are what the parser
// reports when no tag sets them, so span("plain") also proves that earlier tags have stopped
// applying.
RichTextSpan span(std::string text, int size = 0, std::optional<glm::vec4> color = std::nullopt) {
  return RichTextSpan{std::move(text), size, color, false};
}

}  // namespace

TEST(RichText, ParsesTheGameOverSummaryIntoAlignedLinesOfSpans) {
  const std::string markup =
      "[center][font_size=30]Hit![/font_size]  Survived 7.3s (Score: 72.6)[/center]\n"
      "[center]press R or tap Restart to retry[/center]\n"
      "\n"
      "[center][color=#FFE666]Your best (Medium): Score 72.6 | 7.3s[/color][/center]\n"
      "[center][color=#99CCFF]All-time: Score 72.6 | 7.3s | 1 rounds[/color][/center]";
  const auto lines = parse_rich_text(markup);
  // Four newlines give five lines, as the blank third line keeps its own entry with no spans.
  // ASSERT stops the test here, since the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].spans,
            (std::vector<RichTextSpan>{span("Hit!", 30), span("  Survived 7.3s (Score: 72.6)")}));
  EXPECT_EQ(lines[1].spans, std::vector<RichTextSpan>{span("press R or tap Restart to retry")});
  EXPECT_TRUE(lines[2].spans.empty());
  const glm::vec4 gold(1.0f, 0xE6 / 255.0f, 0x66 / 255.0f, 1.0f);
  const glm::vec4 sky(0x99 / 255.0f, 0xCC / 255.0f, 1.0f, 1.0f);
  EXPECT_EQ(lines[3].spans,
            std::vector<RichTextSpan>{span("Your best (Medium): Score 72.6 | 7.3s", 0, gold)});
  EXPECT_EQ(lines[4].spans,
            std::vector<RichTextSpan>{span("All-time: Score 72.6 | 7.3s | 1 rounds", 0, sky)});
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(lines[i].alignment, HorizontalAlignment::CENTER) << i;
  EXPECT_EQ(strip_rich_text(markup),
            "Hit!  Survived 7.3s (Score: 72.6)\npress R or tap Restart to retry\n\n"
            "Your best (Medium): Score 72.6 | 7.3s\nAll-time: Score 72.6 | 7.3s | 1 rounds");
}

TEST(RichText, NestsClosesAndKeepsWhatIsNotATagAsText) {
  struct Case {
    const char* markup;
    const char* text;
  };
  // Brackets that form no valid tag must survive as text: an unknown name, a size that is no
  // number, a colour of five digits, or a closing tag with nothing open. In the last case the
  // first bracket is text, yet the tag right after it is still recognised and removed.
  const Case cases[] = {
      {"a [b]bold[/b] c", "a bold c"},
      {"[unknown]x[/unknown]", "[unknown]x[/unknown]"},
      {"[font_size=big]x", "[font_size=big]x"},
      {"[color=#12345]x", "[color=#12345]x"},
      {"x[/center]", "x[/center]"},
      {"[score] [1/2]", "[score] [1/2]"},
      {"open [ bracket", "open [ bracket"},
      {"[[center]x", "[x"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_rich_text(c.markup), c.text) << c.markup;

  // Closing an outer tag closes the inner ones too.
  const auto lines = parse_rich_text("[color=red]r[font_size=40]big[/color]plain");
  ASSERT_EQ(lines[0].spans.size(), 3u);
  // The middle span "big" carries both the outer red and the inner size 40.
  EXPECT_EQ(lines[0].spans[1].font_size, 40);
  EXPECT_EQ(lines[0].spans[1].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(lines[0].spans[2], span("plain"));
  // A line's alignment is the one in force where its text begins.
  const auto aligned = parse_rich_text("[center]one\ntwo[/center]\nthree\n[right]four");
  EXPECT_EQ(aligned[0].alignment, HorizontalAlignment::CENTER);
  // The second line is still centred because its tag closes only after "two".
  EXPECT_EQ(aligned[1].alignment, HorizontalAlignment::CENTER);
  EXPECT_EQ(aligned[2].alignment, HorizontalAlignment::LEFT);
  EXPECT_EQ(aligned[3].alignment, HorizontalAlignment::RIGHT);
}

TEST(RichText, ReadsColoursByHexAndByName) {
  EXPECT_EQ(parse_color("#FFE666"), glm::vec4(1.0f, 230 / 255.0f, 102 / 255.0f, 1.0f));
  EXPECT_EQ(parse_color("#ffe666"), parse_color("#FFE666"));
  // Three digits are shorthand with each one doubled, so f00 means FF0000.
  EXPECT_EQ(parse_color("#f00"), glm::vec4(1, 0, 0, 1));
  // The last two of eight digits are alpha: 0x80 is 128, giving 128/255.
  EXPECT_EQ(parse_color("#00000080"), glm::vec4(0, 0, 0, 128 / 255.0f));
  EXPECT_EQ(parse_color("yellow"), glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(parse_color("white"), glm::vec4(1, 1, 1, 1));
  EXPECT_FALSE(parse_color("#GG0000"));
  EXPECT_FALSE(parse_color("#1234"));
  EXPECT_FALSE(parse_color("chartreuse-ish"));
  EXPECT_FALSE(parse_color(""));
}
