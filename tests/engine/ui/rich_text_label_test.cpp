/*
 * Lays out text with markup and checks the pieces it is split into: their size, colour, place and
 * line breaks. One test reads the pieces as drawn on a canvas, the other asks for the layout
 * itself and for the height the label then takes.
 */
#include "engine/ui/rich_text_label.hpp"

#include <gtest/gtest.h>

#include "ui_tree.hpp"

using namespace engine;

TEST(RichTextLabel, CentresLinesAndDrawsEachSpanInItsSizeAndColour) {
  ui_test::UiTree t;
  auto* label = t.add<RichTextLabel>("GameOverLabel");
  label->set_position({0, 100});
  label->set_size({1280, 300});
  label->set_text(
      "[center][font_size=30]Hit![/font_size]  Survived 7.3s[/center]\n"
      "[color=#99CCFF]left[/color]");
  // The tags are gone, while the double space and the newline stay.
  EXPECT_EQ(label->get_parsed_text(), "Hit!  Survived 7.3s\nleft");
  auto canvas = t.draw();
  const auto* hit = canvas.find_text("Hit!");
  const auto* rest = canvas.find_text("  Survived 7.3s");
  const auto* left = canvas.find_text("left");
  ASSERT_TRUE(hit && rest && left);
  EXPECT_GT(hit->rect.size.y, rest->rect.size.y * 1.2f);  // 30 against 20
  // Both pieces share one baseline, and the line as a whole is centred.
  EXPECT_NEAR(hit->rect.end().y, rest->rect.end().y, 2.0f);
  // The line runs from the first piece's left edge to the second's right edge, and its middle must
  // be 1280 / 2 = 640.
  const float line_left = hit->rect.position.x, line_right = rest->rect.end().x;
  EXPECT_NEAR((line_left + line_right) * 0.5f, 640.0f, 4.0f);
  EXPECT_NEAR(left->rect.position.x, 0.0f, 3.0f);
  EXPECT_GT(left->rect.position.y, hit->rect.end().y);
  // Each pair of hex digits is divided by 255, so 99 gives 0.6 and CC 0.8.
  EXPECT_EQ(left->color, glm::vec4(0x99 / 255.0f, 0xCC / 255.0f, 1.0f, 1.0f));
}

TEST(RichTextLabel, WrapsToItsWidthAndFitsItsContentWhenAsked) {
  ui_test::UiTree t;
  auto* label =
      t.add<RichTextLabel>("L", "[color=yellow]one two three four five six seven eight[/color]");
  label->set_size({120, 10});
  float height = 0.0f;
  // The total height comes back through the pointer and serves as the expected height below.
  const auto pieces = label->layout(120.0f, &height);
  ASSERT_GT(pieces.size(), 2u);
  for (const auto& p : pieces) EXPECT_EQ(p.color, glm::vec4(1, 1, 0, 1));
  EXPECT_GT(height, 3 * 20.0f);
  // Until it is told to fit its content, the label asks for no height, however many lines it has.
  EXPECT_FLOAT_EQ(label->combined_minimum_size().y, 0.0f);
  label->set_fit_content(true);
  EXPECT_NEAR(label->size().y, height, 0.5f);
}
