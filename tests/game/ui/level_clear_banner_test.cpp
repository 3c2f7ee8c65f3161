#include "game/ui/level_clear_banner.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/ui/find_named.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;
using game::LevelClearBanner;

namespace {

class LevelClearBannerTest : public test_support::ScreenFixture {
 protected:
  LevelClearBannerTest() {
    tree.register_scene(
        "home", [](engine::SceneTree&) { return std::make_unique<engine::Node>("HomeStandIn"); });
    auto scene = std::make_unique<engine::Node>("Scene");
    // The scene owns the banner. Moving the unique_ptr into the tree leaves the node where it is,
    // so this raw pointer stays valid.
    banner = static_cast<LevelClearBanner*>(scene->add_child(game::make_level_clear_banner(tree)));
    tree.set_current_scene(std::move(scene));
  }
  std::string text(const char* name) { return find_named<engine::Label>(*banner, name)->text(); }
  LevelClearBanner* banner = nullptr;
};

TEST_F(LevelClearBannerTest, NamesTheLevelAndTheRoundsScore) {
  // One decimal, rounded: 187.25 is an exact tie in binary and becomes 187.2, while 9.99 carries
  // over to 10.0.
  struct Case {
    const char* level_id;
    double score;
    const char* title;
    const char* score_text;
  } cases[] = {{"level_3", 187.25, "Level 3 Cleared!", "Score: 187.2"},
               {"level_7", 1500.06, "Level 7 Cleared!", "Score: 1500.1"},
               {"no_such_level", 0.0, "Level Cleared!", "Score: 0.0"},
               {"", 9.99, "Level Cleared!", "Score: 10.0"}};
  for (const Case& c : cases) {
    state().selected_level_id = c.level_id;
    state().score = c.score;
    banner->open();
    EXPECT_EQ(text("TitleLabel"), c.title);
    EXPECT_EQ(text("ScoreLabel"), c.score_text);
  }
}

TEST_F(LevelClearBannerTest, ShowsHiddenUntilOpenedThenContinueGoesHome) {
  EXPECT_FALSE(banner->visible());
  state().selected_level_id = "level_1";
  // A best of 999 makes a mix-up visible.
  services->level_progress.record_clear("level_1", 999.0);
  state().score = 31.5;
  banner->open();
  EXPECT_TRUE(banner->visible());
  // The round's score, not the level's best.
  EXPECT_EQ(text("ScoreLabel"), "Score: 31.5");
  auto* next = find_named<engine::Button>(*banner, "ContinueButton");
  EXPECT_TRUE(next->has_focus());
  tap_key(SDLK_RETURN);
  frames();
  EXPECT_EQ(tree.current_scene_name(), "home");
}

}  // namespace
