#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "ui_tree.hpp"

using namespace engine;
using ui_test::UiTree;

namespace {

// Counts what reaches it through the UI and what is left for the game.
struct Probe : Control {
  explicit Probe(std::string name, MouseFilter filter, bool consume = false)
      : Control(std::move(name)), consume(consume) {
    set_mouse_filter(filter);
  }
  int presses = 0;
  bool consume;
  void _gui_input(InputEvent& e) override {
    if (auto* mb = e.as<InputEventMouseButton>(); mb && mb->pressed) {
      ++presses;
      if (consume) accept_event(e);
    }
  }
};

struct Unhandled : Node {
  using Node::Node;
  int seen = 0;
  void _unhandled_input(InputEvent&) override { ++seen; }
};

Rect2 box(float x, float y, float w, float h) {
  return Rect2(x, y, w, h);
}

template <class T>
T* place(T* c, const Rect2& r) {
  c->set_position(r.position);
  c->set_size(r.size);
  return c;
}

}  // namespace

TEST(UiInput, PointerGoesToTheTopmostControlThatDoesNotIgnoreIt) {
  UiTree t;
  auto* game = t.add<Unhandled>("Game");
  auto* under = place(t.add<Probe>("Under", MouseFilter::STOP), box(0, 0, 200, 200));
  // A label on top lets the press through to what lies below it.
  place(t.add<Label>("Caption", "Hello"), box(0, 0, 200, 200));
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, true, {50, 50}));
  EXPECT_EQ(under->presses, 1);
  EXPECT_EQ(game->seen, 0);
  t.mouse(MouseButton::LEFT, false, {50, 50});

  // A passing control on top that leaves the press lets its parent have it, and with
  // nobody stopping it the game gets it too.
  auto* parent = place(t.add<Probe>("Parent", MouseFilter::PASS), box(300, 0, 200, 200));
  auto* child = place(parent->emplace_child<Probe>("Child", MouseFilter::PASS), box(0, 0, 50, 50));
  EXPECT_FALSE(t.mouse(MouseButton::LEFT, true, {310, 10}));
  EXPECT_EQ(child->presses, 1);
  EXPECT_EQ(parent->presses, 1);
  EXPECT_EQ(game->seen, 1);
  t.mouse(MouseButton::LEFT, false, {310, 10});

  // A child that consumes keeps it from its parent.
  child->consume = true;
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, true, {310, 10}));
  EXPECT_EQ(parent->presses, 1);
  t.mouse(MouseButton::LEFT, false, {310, 10});

  // Over nothing, the press is the game's.
  EXPECT_FALSE(t.mouse(MouseButton::LEFT, true, {900, 600}));
  EXPECT_GE(game->seen, 2);
}

TEST(UiInput, HigherLayersAndHigherZAreOnTopForDrawingAndPointer) {
  UiTree t;
  auto* top_layer = t.add<CanvasLayer>("Overlay", 100);
  auto* hud = t.add<CanvasLayer>("Hud", 1);
  auto* over =
      place(top_layer->emplace_child<Probe>("Over", MouseFilter::STOP), box(0, 0, 100, 100));
  auto* below = place(hud->emplace_child<Probe>("Below", MouseFilter::STOP), box(0, 0, 100, 100));
  auto* raised =
      place(hud->emplace_child<Probe>("Raised", MouseFilter::STOP), box(200, 0, 100, 100));
  auto* later = place(hud->emplace_child<Probe>("Later", MouseFilter::STOP), box(200, 0, 100, 100));
  raised->set_z_index(10);

  t.mouse(MouseButton::LEFT, true, {10, 10});
  t.mouse(MouseButton::LEFT, false, {10, 10});
  EXPECT_EQ(over->presses, 1);
  EXPECT_EQ(below->presses, 0);
  t.mouse(MouseButton::LEFT, true, {210, 10});
  t.mouse(MouseButton::LEFT, false, {210, 10});
  EXPECT_EQ(raised->presses, 1);
  EXPECT_EQ(later->presses, 0);

  top_layer->hide();
  t.mouse(MouseButton::LEFT, true, {10, 10});
  EXPECT_EQ(below->presses, 1);
}

TEST(UiInput, PressHolderGetsTheReleaseAndCapturedMouseIsLeftToTheGame) {
  UiTree t;
  auto* button = place(t.add<Button>("B", "Go"), box(0, 0, 100, 40));
  int ups = 0;
  button->button_up.connect(*button, [&] { ++ups; });
  t.mouse(MouseButton::LEFT, true, {10, 10});
  EXPECT_TRUE(t.mouse(MouseButton::LEFT, false, {500, 500}));  // released far away
  EXPECT_EQ(ups, 1);

  t.mouse(MouseButton::LEFT, true, {10, 10});
  t.tree.input().set_mouse_mode(MouseMode::CAPTURED);
  EXPECT_FALSE(t.mouse(MouseButton::LEFT, false, {10, 10}));
  EXPECT_FALSE(button->is_held());  // the capture let it go
  EXPECT_EQ(ups, 2);
  EXPECT_FALSE(t.mouse(MouseButton::LEFT, true, {10, 10}));
  EXPECT_FALSE(button->is_held());
}

TEST(UiDraw, DrawsVisibleControlsInOrderWithModulateAndScale) {
  UiTree t;
  auto* panel = place(t.add<Panel>("P"), box(100, 100, 200, 100));
  panel->set_modulate({1, 1, 1, 0.5f});
  auto* label = place(panel->emplace_child<Label>("L", "Hi"), box(10, 10, 50, 30));
  auto* hidden = place(t.add<Label>("H", "Hidden"), box(0, 0, 50, 30));
  hidden->hide();
  auto* big = place(t.add<Label>("Big", "Big"), box(400, 400, 100, 40));
  big->set_pivot_offset({50, 20});
  big->set_scale(2.0f);
  (void)label;

  auto canvas = t.draw();
  ASSERT_FALSE(canvas.commands().empty());
  // The panel's face comes first, faded like its label.
  EXPECT_EQ(canvas.commands().front().kind, RecordingCanvas::Kind::FILL_RECT);
  const auto* hi = canvas.find_text("Hi");
  ASSERT_NE(hi, nullptr);
  EXPECT_FLOAT_EQ(hi->color.a, 0.5f);
  EXPECT_GE(hi->rect.position.x, 110.0f);
  EXPECT_EQ(canvas.find_text("Hidden"), nullptr);
  const auto* b = canvas.find_text("Big");
  ASSERT_NE(b, nullptr);
  const auto texts = canvas.texts();
  EXPECT_EQ(texts.back(), "Big");
  // Scaled about its centre (450, 420): glyphs start left of its unscaled left edge.
  EXPECT_LT(b->rect.position.x, 400.0f);
  EXPECT_GT(b->rect.size.y, 30.0f);
}

TEST(UiFocus, NavigationFollowsNeighboursThenGeometryAndAcceptPresses) {
  UiTree t;
  auto* throw_b = place(t.add<Button>("Throw", "Throw"), box(540, 300, 200, 50));
  auto* settings = place(t.add<Button>("Settings", "Settings"), box(540, 400, 200, 50));
  auto* home = place(t.add<Button>("Home", "Home"), box(20, 650, 120, 50));
  auto* stats = place(t.add<Button>("Stats", "Stats"), box(160, 650, 120, 50));
  auto* contact = place(t.add<Button>("Contact", "Contact"), box(540, 200, 200, 40));
  contact->set_focus_mode(FocusMode::NONE);
  throw_b->set_focus_neighbor(Side::BOTTOM, settings);
  settings->set_focus_neighbor(Side::TOP, throw_b);
  settings->set_focus_neighbor(Side::BOTTOM, home);
  home->set_focus_neighbor(Side::RIGHT, stats);

  int throws = 0;
  throw_b->pressed.connect(*throw_b, [&] { ++throws; });
  // The focus tick sounds for a move by the navigation keys, never for a screen's own grab.
  int moves = 0;
  t.ui.focus_moved.connect(*throw_b, [&] { ++moves; });
  throw_b->grab_focus();
  EXPECT_TRUE(throw_b->has_focus());

  EXPECT_TRUE(t.tap_key(SDLK_DOWN));
  EXPECT_TRUE(settings->has_focus());
  EXPECT_TRUE(t.tap_key(SDLK_DOWN));
  EXPECT_TRUE(home->has_focus());
  EXPECT_TRUE(t.tap_key(SDLK_RIGHT));
  EXPECT_TRUE(stats->has_focus());
  // No neighbour set: the nearest focusable control that way.
  EXPECT_TRUE(t.tap_key(SDLK_LEFT));
  EXPECT_TRUE(home->has_focus());
  EXPECT_FALSE(t.tap_key(SDLK_LEFT));  // nothing further left: left to the game
  EXPECT_TRUE(home->has_focus());
  EXPECT_EQ(moves, 4);
  t.ui.set_focus(settings);
  t.tap_key(SDLK_UP);
  EXPECT_TRUE(throw_b->has_focus());
  // Up from Throw: only the contact button is above it, and it never takes focus.
  t.tap_key(SDLK_UP);
  EXPECT_TRUE(throw_b->has_focus());
  EXPECT_EQ(moves, 5);

  EXPECT_TRUE(t.key(SDLK_RETURN, true));
  EXPECT_EQ(throws, 0);  // a key press counts on its release, like a click
  EXPECT_TRUE(t.key(SDLK_RETURN, false));
  EXPECT_EQ(throws, 1);

  // Hiding the focused control drops the focus; keys then reach the game.
  throw_b->hide();
  EXPECT_EQ(t.ui.focus_owner(), nullptr);
  EXPECT_FALSE(t.tap_key(SDLK_RETURN));
  contact->grab_focus();
  EXPECT_EQ(t.ui.focus_owner(), nullptr);
}

TEST(UiFocus, ClickingAButtonFocusesItAndSignalsFollowTheChange) {
  UiTree t;
  auto* a = place(t.add<Button>("A", "A"), box(0, 0, 100, 40));
  auto* b = place(t.add<Button>("B", "B"), box(0, 100, 100, 40));
  int a_out = 0, b_in = 0;
  a->focus_exited.connect(*a, [&] { ++a_out; });
  b->focus_entered.connect(*b, [&] { ++b_in; });
  a->grab_focus();
  t.click({10, 110});
  EXPECT_TRUE(b->has_focus());
  EXPECT_EQ(a_out, 1);
  EXPECT_EQ(b_in, 1);
  // Removing a focused control leaves no dangling focus.
  t.scene().remove_child(b);
  EXPECT_EQ(t.ui.focus_owner(), nullptr);
}

TEST(UiInput, PausedControlsCoverButDoNothingWhileTheHudKeepsWorking) {
  UiTree t;
  auto* hud = t.add<CanvasLayer>("HUD");
  hud->process_mode = ProcessMode::ALWAYS;
  auto* resume = place(hud->emplace_child<Button>("PauseButton", "Resume"), box(0, 0, 100, 40));
  auto* world = place(t.add<Button>("WorldButton", "World"), box(0, 100, 100, 40));
  int resumes = 0, worlds = 0;
  resume->pressed.connect(*resume, [&] { ++resumes; });
  world->pressed.connect(*world, [&] { ++worlds; });
  t.tree.set_paused(true);
  EXPECT_TRUE(t.click({10, 110}));  // still stops the press
  EXPECT_EQ(worlds, 0);
  t.click({10, 10});
  EXPECT_EQ(resumes, 1);
  world->grab_focus();
  EXPECT_FALSE(t.tap_key(SDLK_UP));
  EXPECT_TRUE(world->has_focus());
}

// The report lists what is on screen by path, in window pixels, and only the part of it
// that its clipping lets show: a hidden control and one clipped away are not listed.
TEST(UiReport, ListsEachControlOnScreenByPathAndTheRectangleSeen) {
  UiTree t;
  t.ui.set_window_size({1280, 720});
  t.ui.set_design_size({640, 360}, 0.5f, 4.0f);
  auto* box = t.add<Control>("Box");
  box->set_position({10, 20});
  box->set_size({100, 50});
  box->set_clip_contents(true);
  auto* inner = box->emplace_child<Control>("Inner");
  inner->set_position({60, 0});
  inner->set_size({100, 10});
  auto* away = box->emplace_child<Control>("Away");
  away->set_position({200, 0});
  away->set_size({10, 10});
  t.add<Control>("Hidden")->hide();
  EXPECT_EQ(t.ui.control_report(), "Scene/Box 20 40 200 100\nScene/Box/Inner 140 40 80 20\n");
}

// The interface size multiplies the design scale; a larger interface stops where the layout
// would get smaller than the least it is made for, and never shrinks below factor 1's scale.
TEST(UiScale, TheInterfaceSizeGrowsTheLayoutNoFurtherThanItsSmallestForm) {
  const glm::vec2 design{1280, 720}, smallest{852, 480};
  struct Case {
    glm::vec2 window;
    float factor, scale;
  } cases[] = {
      {{1280, 720}, 0.75f, 0.75f},   {{1280, 720}, 1.25f, 1.25f},
      {{1280, 720}, 1.5f, 1.5f},     {{1920, 1080}, 1.5f, 2.25f},
      {{640, 360}, 1.5f, 0.75f},     // 0.625 x 1.5 would leave 683x384
      {{640, 360}, 0.75f, 0.46875f}, {{1200, 400}, 1.5f, 400.0f / 480.0f},
      {{600, 300}, 1.5f, 0.625f},    // smaller than the smallest form: factor 1's scale stays
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UiSystem::content_scale_for(c.window, design, 0.625f, 2.0f, c.factor, smallest),
                    c.scale)
        << c.window.x << "x" << c.window.y << " at " << c.factor;
}

// Laid out for a design window, the UI keeps its layout in design units and follows the
// real window at once: drawing, text size and the pointer all scale with it.
TEST(UiScale, ADesignWindowScalesLayoutDrawingAndPointerToTheRealWindow) {
  EXPECT_FLOAT_EQ(UiSystem::content_scale_for({1920, 1080}, {1280, 720}, 0.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(UiSystem::content_scale_for({1280, 1440}, {1280, 720}, 0.5f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(UiSystem::content_scale_for({320, 180}, {1280, 720}, 0.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(UiSystem::content_scale_for({5120, 2880}, {1280, 720}, 0.5f, 2.0f), 2.0f);

  UiTree t;
  t.ui.set_window_size({1280, 720});
  t.ui.set_design_size({1280, 720}, 0.5f, 2.0f);
  auto* probe = t.add<Probe>("P", MouseFilter::STOP);
  probe->set_anchors(1, 1, 1, 1);
  probe->set_offsets(-200, -100, -100, -50);  // 100x50, 100 from the right, 50 from the bottom
  auto* label = place(t.add<Label>("L", "Hi"), box(10, 10, 50, 30));
  const float text_height = t.draw().find_text("Hi")->rect.size.y;
  EXPECT_EQ(probe->global_rect(), box(1080, 620, 100, 50));

  t.ui.set_window_size({1920, 1080});  // the window grows while the game runs
  EXPECT_EQ(t.ui.viewport_size(), glm::vec2(1280, 720));
  EXPECT_EQ(probe->rect(), box(1080, 620, 100, 50)) << "laid out in design units";
  EXPECT_EQ(probe->global_rect(), box(1620, 930, 150, 75));
  EXPECT_TRUE(t.click({1700, 960}));
  EXPECT_EQ(probe->presses, 1);
  EXPECT_FALSE(t.click({1150, 640})) << "where it stood in the smaller window";
  const auto canvas = t.draw();
  const auto* hi = canvas.find_text("Hi");
  ASSERT_NE(hi, nullptr);
  EXPECT_NEAR(hi->rect.position.x, 15.0f, 3.0f);
  EXPECT_NEAR(hi->rect.size.y, text_height * 1.5f, 2.0f) << "shaped at the size it shows";
  (void)label;
}
