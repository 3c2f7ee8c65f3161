/*
 * Checks how a control's rectangle comes out of its anchors, offsets, minimum size, pivot and
 * scale, how visibility passes down the tree, and how labels measure and wrap. Places are worked
 * out for a 1280x720 window, which some tests then resize to see what follows it. Rectangles are
 * read straight after each change, so they must be up to date without a separate layout call.
 */
#include "engine/ui/control.hpp"

#include <gtest/gtest.h>

#include "engine/ui/label.hpp"
#include "ui_tree.hpp"

using namespace engine;
using ui_test::UiTree;

TEST(Control, AnchorsAndOffsetsFollowTheViewportSize) {
  UiTree t;
  auto* full = t.add<Control>("Full");
  full->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* corner = t.add<Control>("Corner");
  // Size and then margin: the left edge is 1280 - 160 - 20 = 1100 and the top 720 - 60 - 20 = 640.
  corner->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, {160, 60}, 20);
  auto* centre = t.add<Control>("Centre");
  centre->set_anchors_and_offsets_preset(LayoutPreset::CENTER, {200, 100});
  auto* bar = t.add<Control>("Bar");
  // The given width of 0 is not used, as the bar spans the window less both margins: 1280 - 2 x 8
  // = 1264.
  bar->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE, {0, 50}, 8);
  // A child anchored in its parent, not in the window.
  auto* inner = centre->emplace_child<Control>("Inner");
  // Left, top, right and bottom as fractions of the parent, here the right half of its 200x100.
  inner->set_anchors(0.5f, 0.0f, 1.0f, 1.0f);

  EXPECT_EQ(full->rect(), Rect2(0, 0, 1280, 720));
  EXPECT_EQ(corner->rect(), Rect2(1100, 640, 160, 60));
  EXPECT_EQ(centre->rect(), Rect2(540, 310, 200, 100));
  EXPECT_EQ(bar->rect(), Rect2(8, 8, 1264, 50));
  EXPECT_EQ(inner->rect(), Rect2(100, 0, 100, 100));
  EXPECT_EQ(inner->global_position(), glm::vec2(640, 310));

  t.ui.set_window_size({1920, 1080});
  EXPECT_EQ(full->rect(), Rect2(0, 0, 1920, 1080));
  // The distance to the bottom right corner is kept, so 1920 - 160 - 20 = 1740, and the size does
  // not change.
  EXPECT_EQ(corner->rect(), Rect2(1740, 1000, 160, 60));
  EXPECT_EQ(centre->rect(), Rect2(860, 490, 200, 100));
  EXPECT_EQ(bar->rect(), Rect2(8, 8, 1904, 50));
  EXPECT_EQ(inner->global_position(), glm::vec2(960, 490));
}

TEST(Control, MinimumSizeGrowsTheWayTheAnchorSays) {
  UiTree t;
  // Each preset holds a different point still while the control grows: the top left corner, the
  // bottom right corner or the centre.
  struct Case {
    LayoutPreset preset;
    Rect2 expected;
  };
  // A 100x40 place, but the control needs 300x80.
  const Case cases[] = {
      {LayoutPreset::TOP_LEFT, Rect2(10, 10, 300, 80)},
      {LayoutPreset::BOTTOM_RIGHT, Rect2(1280 - 10 - 300, 720 - 10 - 80, 300, 80)},
      {LayoutPreset::CENTER, Rect2(640 - 150, 360 - 40, 300, 80)},
  };
  for (const auto& c : cases) {
    auto* ctl = t.add<Control>("C");
    ctl->set_anchors_and_offsets_preset(c.preset, {100, 40}, 10);
    // The minimum is set after the offsets, so the control has to grow from a place it already
    // has.
    ctl->set_custom_minimum_size({300, 80});
    EXPECT_EQ(ctl->rect(), c.expected) << static_cast<int>(c.preset);
    t.scene().remove_child(ctl);
  }
}

TEST(Control, SetPositionAndSizeRewriteOffsetsAndScaleTurnsAboutThePivot) {
  UiTree t;
  auto* c = t.add<Control>("C");
  c->set_anchors_preset(LayoutPreset::CENTER);
  // The position is given from the parent's corner but kept as offsets from the centre anchor,
  // which the resize below brings out.
  c->set_position({100, 50});
  c->set_size({40, 20});
  EXPECT_EQ(c->rect(), Rect2(100, 50, 40, 20));
  t.ui.set_window_size({640, 360});
  // The centre moves from (640, 360) to (320, 180), and the control moves with it by (-320, -180),
  // partly out of the window.
  EXPECT_EQ(c->rect(), Rect2(100 - 320, 50 - 180, 40, 20));  // still anchored at the centre

  auto* d = t.add<Control>("D");
  d->set_position({200, 100});
  d->set_size({100, 40});
  d->set_pivot_offset({50, 20});
  d->set_scale(2.0f);
  // The pivot lies at (250, 120) and stays there. Doubled, the left edge is 250 - 2 x 50 = 150 and
  // the top 120 - 2 x 20 = 80.
  EXPECT_EQ(d->global_rect(), Rect2(150, 80, 200, 80));
  auto* child = d->emplace_child<Control>("Child");
  child->set_position({10, 10});
  // The parent's scale applies to the child's offset as well: 150 + 2 x 10 = 170 and 80 + 2 x 10 =
  // 100.
  EXPECT_EQ(child->global_position(), glm::vec2(170, 100));
  EXPECT_EQ(child->to_local({170, 100}), glm::vec2(0, 0));
}

TEST(Control, VisibilityInTreeFollowsParentsAndLayers) {
  UiTree t;
  auto* layer = t.add<CanvasLayer>("Layer", 5);
  auto* outer = layer->emplace_child<Control>("Outer");
  auto* inner = outer->emplace_child<Control>("Inner");
  int changes = 0;
  inner->visibility_changed.connect(*inner, [&] { ++changes; });
  EXPECT_TRUE(inner->is_visible_in_tree());
  outer->hide();
  // The control's own flag stays on while a parent hides it. Only the answer for the whole tree
  // changes, and the signal reports that.
  EXPECT_TRUE(inner->visible());
  EXPECT_FALSE(inner->is_visible_in_tree());
  EXPECT_EQ(changes, 1);
  outer->show();
  // The outer control is shown again first, so the layer alone can be what hides the inner one.
  layer->hide();
  EXPECT_FALSE(inner->is_visible_in_tree());
}

TEST(Label, MeasuresItsTextAndWrapsToItsWidth) {
  UiTree t;
  auto* label = t.add<Label>("L", "Score: 0.0");
  const glm::vec2 one_line = label->size();
  EXPECT_GT(one_line.x, 60.0f);
  EXPECT_GT(one_line.y, 18.0f);
  label->add_theme_font_size_override("font_size", 40);
  // Twice the width at size 40 means the size without an override is about 20.
  EXPECT_NEAR(label->size().x / one_line.x, 2.0f, 0.2f);

  auto* wrapped = t.add<Label>("W", "press R or tap Restart to retry");
  wrapped->set_autowrap(true);
  // A height of 0 is less than the wrapped lines need, so the label must grow to hold them.
  wrapped->set_size({120, 0});
  const auto lines = wrapped->lines();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_GT(wrapped->size().y, one_line.y * 2.5f);

  // Drawn centred in its box, one run per line.
  auto* centred = t.add<Label>("C", "a\nbb");
  centred->set_horizontal_alignment(HorizontalAlignment::CENTER);
  centred->set_position({0, 0});
  centred->set_size({400, 0});
  auto canvas = t.draw();
  const auto* a = canvas.find_text("a");
  const auto* bb = canvas.find_text("bb");
  ASSERT_TRUE(a && bb);
  // The middle of a box 400 wide is 200. The tolerance covers drawn glyphs that do not fill their
  // measured width evenly.
  EXPECT_NEAR(a->rect.center().x, 200.0f, 4.0f);
  EXPECT_NEAR(bb->rect.center().x, 200.0f, 4.0f);
  EXPECT_GT(bb->rect.position.y, a->rect.position.y);
}
