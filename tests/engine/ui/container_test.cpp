/*
 * Puts children into column, row, grid, centre and panel containers and compares the resulting
 * rectangles with worked sums. The children are mostly bare controls with a set minimum size and
 * size flags, so the container alone decides what extra room they get. The tests never ask for a
 * layout: changing a size, ratio, alignment or visibility must be enough for the next read to be
 * right.
 */
#include <gtest/gtest.h>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/center_container.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/panel.hpp"
#include "ui_tree.hpp"

using namespace engine;

namespace {

// Adds a bare child whose minimum size and flags are all the container has to go on. By default it
// fills its place in both directions without asking for spare room.
Control* sized(Control* parent, glm::vec2 min, int h_flags = Control::SIZE_FILL,
               int v_flags = Control::SIZE_FILL) {
  auto* c = parent->emplace_child<Control>("C");
  c->set_custom_minimum_size(min);
  c->set_size_flags(h_flags, v_flags);
  return c;
}

}  // namespace

TEST(BoxContainer, ColumnStacksAtMinimumSizesWithSeparationAndSkipsHiddenChildren) {
  ui_test::UiTree t;
  auto* column = t.add<VBoxContainer>("LevelList");
  column->set_separation(8);
  auto* a = sized(column, {100, 48});
  auto* hidden = sized(column, {500, 500});
  hidden->hide();
  auto* b = sized(column, {60, 30}, Control::SIZE_SHRINK_CENTER);
  auto* c = sized(column, {80, 20}, Control::SIZE_SHRINK_END);
  // The widest visible child sets the width. The hidden one adds neither its 500 nor a separation,
  // so the height is 114.
  EXPECT_EQ(column->combined_minimum_size(), glm::vec2(100, 48 + 8 + 30 + 8 + 20));
  EXPECT_EQ(column->size(), glm::vec2(100, 114));
  EXPECT_EQ(a->rect(), Rect2(0, 0, 100, 48));
  // A shrunk child keeps its 60 and is centred in the 100: (100 - 60) / 2 = 20. Its top is 48 + 8
  // = 56.
  EXPECT_EQ(b->rect(), Rect2(20, 56, 60, 30));
  // Shrunk to the end, it starts at 100 - 80 = 20, and its top is 56 + 30 + 8 = 94.
  EXPECT_EQ(c->rect(), Rect2(20, 94, 80, 20));
  // Showing a child lays the column out again.
  hidden->show();
  // Four children are visible now, so there are three separations and the height is 622.
  EXPECT_EQ(column->size(), glm::vec2(500, 48 + 500 + 30 + 20 + 3 * 8));
}

// Rows of two, the columns sharing the width, each row as tall as its tallest child; a
// last row of one keeps its column's width; one column is a list again.
TEST(GridContainer, PlacesChildrenInRowsOfItsColumnsAndSkipsHiddenOnes) {
  ui_test::UiTree t;
  auto* grid = t.add<GridContainer>("LevelList");
  grid->set_separation(10);
  grid->set_columns(2);
  auto* a = sized(grid, {100, 48});
  auto* b = sized(grid, {60, 30});
  // A hidden child takes no cell, so the next one starts the second row instead of leaving a hole.
  sized(grid, {500, 500})->hide();
  auto* c = sized(grid, {80, 48});
  // Both columns count as wide as the widest child, 100, even though the second holds only a 60.
  EXPECT_EQ(grid->combined_minimum_size(), glm::vec2(2 * 100 + 10, 48 + 10 + 48));
  // One separation leaves 310 - 10 = 300 for two columns, 150 each. The second row starts at 48 +
  // 10 = 58.
  grid->set_size({310, 106});
  EXPECT_EQ(a->rect(), Rect2(0, 0, 150, 48));
  EXPECT_EQ(b->rect(), Rect2(160, 0, 150, 48));
  EXPECT_EQ(c->rect(), Rect2(0, 58, 150, 48));
  grid->set_columns(1);
  EXPECT_EQ(grid->combined_minimum_size(), glm::vec2(100, 48 + 30 + 48 + 2 * 10));
}

TEST(BoxContainer, ExpandingChildrenShareTheRoomByRatioAboveTheirMinimums) {
  ui_test::UiTree t;
  auto* row = t.add<HBoxContainer>("Row");
  row->set_separation(10);
  row->set_size({530, 40});
  // This child fills but does not expand, so it stays at 100 and is taken off before the room is
  // shared.
  auto* fixed = sized(row, {100, 40});
  auto* one = sized(row, {50, 40}, Control::SIZE_EXPAND_FILL);
  auto* two = sized(row, {50, 40}, Control::SIZE_EXPAND_FILL);
  two->set_stretch_ratio(2.0f);
  // 530 - 100 - 2 x 10 = 410 to share 1:2.
  EXPECT_NEAR(one->size().x, 410.0f / 3.0f, 0.01f);
  EXPECT_NEAR(two->size().x, 820.0f / 3.0f, 0.01f);
  // 100 + 10 + 136.67 + 10 + 273.33 comes to 530, so the row is filled to its end.
  EXPECT_NEAR(two->rect().end().x, 530.0f, 0.01f);
  EXPECT_FLOAT_EQ(fixed->position().x, 0.0f);
  // A child whose minimum exceeds its share keeps its minimum; the other takes the rest.
  one->set_custom_minimum_size({300, 40});
  // 300 is more than the share of 136.67, so it is kept and 410 - 300 = 110 is left for the other.
  EXPECT_FLOAT_EQ(one->size().x, 300.0f);
  EXPECT_FLOAT_EQ(two->size().x, 110.0f);
}

TEST(BoxContainer, AlignmentPlacesTheGroupWhenNothingExpands) {
  ui_test::UiTree t;
  auto* row = t.add<HBoxContainer>("Row");
  row->set_separation(0);
  row->set_size({300, 40});
  auto* a = sized(row, {50, 40});
  sized(row, {50, 40});
  // The pair takes 100 of 300. Centred, half of the spare 200 goes before it; at the end, all of
  // it does.
  row->set_alignment(BoxContainer::Alignment::CENTER);
  EXPECT_FLOAT_EQ(a->position().x, 100.0f);
  row->set_alignment(BoxContainer::Alignment::END);
  EXPECT_FLOAT_EQ(a->position().x, 200.0f);
}

TEST(Containers, CentreAndPanelPlaceTheirChildrenAndFollowTheWindow) {
  ui_test::UiTree t;
  auto* centre = t.add<CenterContainer>("Centre");
  centre->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* panel = centre->emplace_child<PanelContainer>("Panel");
  auto* column = panel->emplace_child<VBoxContainer>("Column");
  auto* endless = column->emplace_child<Button>("EndlessButton", "Endless");
  endless->set_custom_minimum_size({300, 48});
  auto* exit = column->emplace_child<Button>("ExitButton", "Exit");
  const StyleBox style = panel->get_theme_stylebox("panel");
  // The panel is only as large as its content and the style's margins, since the centre container
  // does not stretch it.
  const glm::vec2 panel_size = column->combined_minimum_size() + style.margin_size();
  EXPECT_EQ(panel->size(), panel_size);
  // Centred to the whole pixel.
  EXPECT_LE(glm::length(panel->global_rect().center() - glm::vec2(640, 360)), 0.75f);
  EXPECT_EQ(column->position(), glm::vec2(style.margin_left, style.margin_top));
  EXPECT_FLOAT_EQ(exit->size().x, 300.0f);  // filled to the column's width
  t.ui.set_window_size({1920, 1080});
  // Rounding shifts each axis by half a pixel at most, about 0.71 along the diagonal, so 0.75
  // leaves room for it.
  EXPECT_LE(glm::length(panel->global_rect().center() - glm::vec2(960, 540)), 0.75f);
  // The first child sits at the column's own corner, so the two offsets add up to its place in the
  // window.
  EXPECT_EQ(endless->global_position(), panel->global_position() + column->position());
}
