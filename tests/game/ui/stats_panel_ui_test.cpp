/*
 * Drives the stats panel in a headless scene and reads its text back from the labels. Rounds go
 * into the player stats service, and opening the panel turns them into four formatted lines. A
 * round therefore has to be recorded before the opening that is meant to show it. Going back is
 * only signalled, so hiding the panel is left to whoever listens.
 */
#include "game/ui/stats_panel_ui.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/ui/find_named.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;
using game::StatsPanelUI;

namespace {

class StatsPanelUITest : public test_support::ScreenFixture {
 protected:
  StatsPanelUITest() {
    auto scene = std::make_unique<engine::Node>("Scene");
    // The scene takes ownership here and then moves into the tree, so this pointer stays valid as
    // long as the scene does.
    panel = static_cast<StatsPanelUI*>(scene->add_child(game::make_stats_panel(tree)));
    tree.set_current_scene(std::move(scene));
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    // This order fixes the indices the tests use: 0 all-time, 1 Easy, 2 Medium, 3 Hard.
    for (const char* n : {"AllTimeLabel", "EasyStatsLabel", "MediumStatsLabel", "HardStatsLabel"})
      out.push_back(find_named<engine::Label>(*panel, n)->text());
    return out;
  }
  StatsPanelUI* panel = nullptr;
};

TEST_F(StatsPanelUITest, WithoutRecordsEveryLineReadsZero) {
  EXPECT_FALSE(panel->visible());
  panel->open();
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(lines(), (std::vector<std::string>{"Score: 0.0   Survived: 0.0s   Rounds played: 0",
                                               "Easy \xE2\x80\x94 Score: 0.0 | 0.0s | 0 rounds",
                                               "Medium \xE2\x80\x94 Score: 0.0 | 0.0s | 0 rounds",
                                               "Hard \xE2\x80\x94 Score: 0.0 | 0.0s | 0 rounds"}));
  EXPECT_TRUE(find_named<engine::Button>(*panel, "BackButton")->has_focus());
}

TEST_F(StatsPanelUITest, TextsAreWrittenAtEachOpenAndNotWhileShown) {
  services->player_stats.record_round("Hard", 312.46, 41.25);
  services->player_stats.record_round("Easy", 20.0, 4.0);
  panel->open();
  // Score and time are the best of any round, not sums (312.46, not 332.46), while rounds add up.
  // The exact tie 41.25 prints as 41.2.
  EXPECT_EQ(lines()[0], "Score: 312.5   Survived: 41.2s   Rounds played: 2");
  EXPECT_EQ(lines()[3], "Hard \xE2\x80\x94 Score: 312.5 | 41.2s | 1 rounds");
  EXPECT_EQ(lines()[1], "Easy \xE2\x80\x94 Score: 20.0 | 4.0s | 1 rounds");
  // A round recorded while it shows appears at the next opening.
  services->player_stats.record_round("Medium", 50.0, 6.5);
  frames(3);
  EXPECT_EQ(lines()[2], "Medium \xE2\x80\x94 Score: 0.0 | 0.0s | 0 rounds");
  panel->close();
  EXPECT_FALSE(panel->visible());
  panel->open();
  EXPECT_EQ(lines()[2], "Medium \xE2\x80\x94 Score: 50.0 | 6.5s | 1 rounds");
  EXPECT_EQ(lines()[0], "Score: 312.5   Survived: 41.2s   Rounds played: 3");
}

TEST_F(StatsPanelUITest, BackButtonAsksToGoBack) {
  int backs = 0;
  panel->back_pressed.connect([&] { ++backs; });
  panel->open();
  click(*find_named<engine::Button>(*panel, "BackButton"));
  tap_key(SDLK_RETURN);  // the focused back button takes the accept key too
  tap_key(SDLK_ESCAPE);
  EXPECT_EQ(backs, 3);
  // Three requests later the panel still shows, because it does not close itself.
  EXPECT_TRUE(panel->visible());
}

}  // namespace
