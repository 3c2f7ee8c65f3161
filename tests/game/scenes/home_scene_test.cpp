#include "game/scenes/home_scene.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "game/ui/dev_contact.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/home_screen.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;

namespace {

class HomeSceneTest : public test_support::ScreenFixture,
                      public ::testing::WithParamInterface<glm::vec2> {};

// Within a hair: scaled layouts land on fractions of a pixel.
bool inside(const engine::Rect2& inner, const engine::Rect2& outer) {
  const glm::vec2 slack(0.01f);
  return inner.has_area() &&
         glm::all(glm::greaterThanEqual(inner.position, outer.position - slack)) &&
         glm::all(glm::lessThanEqual(inner.end(), outer.end() + slack));
}

// Everything is on screen and no two parts of the screen lie over each other, at the
// window sizes the game is played at.
TEST_P(HomeSceneTest, EveryPartFitsTheWindowAndNoneCoversAnother) {
  const glm::vec2 window = GetParam();
  ui.set_window_size(window);
  services->level_progress.cleared_level_ids = {"level_1"};
  tree.set_current_scene(game::make_home_scene(tree), "home");
  frames();
  ui.ensure_layout();
  const engine::Node& home = *tree.current_scene();
  const engine::Rect2 screen({0, 0}, window);

  std::vector<std::pair<std::string, engine::Rect2>> parts;
  for (const char* name : {"TitleLabel", "TaglineLabel", "Menu", "ExitButton", "HintLabel"})
    parts.emplace_back(name, find_named<engine::Control>(home, name)->global_rect());
  auto* contact = find_named<game::DevContact>(home, "DevContact");
  parts.emplace_back("ContactButton", contact->button()->global_rect());
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(inside(parts[i].second, screen)) << parts[i].first;
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(parts[i].second.intersection(parts[j].second).has_area())
          << parts[i].first << " covers " << parts[j].first;
  }

  // The menu holds its buttons, and the level buttons stand apart from one another.
  const engine::Rect2 menu = find_named<engine::Control>(home, "Menu")->global_rect();
  std::vector<engine::Rect2> buttons;
  for (const char* name : {"EndlessButton", "MusicButton"})
    buttons.push_back(find_named<engine::Control>(home, name)->global_rect());
  auto* list = find_named<engine::Node>(home, "LevelList");
  for (size_t i = 0; i < list->child_count(); ++i)
    buttons.push_back(static_cast<engine::Control*>(list->child(i))->global_rect());
  ASSERT_EQ(buttons.size(), 9u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_TRUE(inside(buttons[i], menu)) << i;
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(buttons[i].intersection(buttons[j]).has_area()) << i << " and " << j;
  }
}

// The line under the level list changes with the level under the pointer; the screen
// around it must not move.
TEST_P(HomeSceneTest, PointingAtEachLevelMovesNothing) {
  ui.set_window_size(GetParam());
  tree.set_current_scene(game::make_home_scene(tree), "home");
  frames();
  ui.ensure_layout();
  const engine::Node& home = *tree.current_scene();
  auto* menu = find_named<engine::Control>(home, "Menu");
  const engine::Rect2 before = menu->global_rect();
  auto* list = find_named<engine::Node>(home, "LevelList");
  for (size_t i = 0; i < list->child_count(); ++i) {
    const engine::Rect2 r = static_cast<engine::Control*>(list->child(i))->global_rect();
    engine::InputEventMouseMotion over(r.position + r.size * 0.5f, {0, 0});
    tree.input_event(over);
    ui.ensure_layout();
    EXPECT_EQ(menu->global_rect(), before) << list->child(i)->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeSceneTest,
                         ::testing::Values(glm::vec2(800, 600),
                                           glm::vec2(1280, 720), glm::vec2(1920, 1080),
                                           glm::vec2(1366, 768), glm::vec2(2560, 1440)));

}  // namespace
