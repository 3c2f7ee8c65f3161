/*
 * Drives the home screen through real clicks, keys and gamepad events and checks what it shows,
 * what it writes to the game state and which scene follows. Tests set progress or saved choices
 * first and then call go_home(), since the screen is built from them on arrival. Starting a level
 * or endless play changes the scene once a frame has ended, so the helpers step frames before the
 * result is read. The room and difficulty tests follow two sets of choices: the current selection,
 * and the saved endless one that a level must leave intact.
 */
#include "game/ui/home_screen.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/ui/find_named.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;
using game::HomeScreen;

namespace {

// The arena is another engineer's scene; a stand-in shows that the switch happened.
class HomeScreenTest : public test_support::ScreenFixture {
 protected:
  HomeScreenTest() {
    tree.register_scene(HomeScreen::SCENE_NAME, &game::make_home_scene);
    // The arena's path leads to a bare node, so a start can be recognised by the scene's name
    // without running a round.
    tree.register_scene(HomeScreen::ARENA_SCENE_PATH, [](engine::SceneTree&) {
      return std::make_unique<engine::Node>("ArenaStandIn");
    });
  }
  // Arrives at the home screen, as from a round or at launch.
  HomeScreen* go_home() {
    // The scene asked for arrives with the frames that follow, so home() may only be read after
    // them.
    tree.change_scene(HomeScreen::SCENE_NAME);
    frames();
    return home();
  }
  // Gives null once another scene is current, as after a start; button() and levels() dereference
  // it and need the home screen in place.
  HomeScreen* home() { return dynamic_cast<HomeScreen*>(tree.current_scene()); }
  engine::Button* button(const char* name) { return find_named<engine::Button>(*home(), name); }
  // A rebuilt list keeps its old buttons as children until they are deleted at the end of the
  // frame, so those already queued are passed over.
  std::vector<engine::Button*> levels() {
    std::vector<engine::Button*> out;
    auto* list = find_named<engine::Node>(*home(), "LevelList");
    for (size_t i = 0; i < list->child_count(); ++i)
      if (!list->child(i)->is_queued_for_deletion())
        out.push_back(static_cast<engine::Button*>(list->child(i)));
    return out;
  }
  std::vector<std::string> captions() {
    std::vector<std::string> out;
    // The suffix brings the disabled state into the compared text, so one comparison covers both
    // the caption and the lock.
    for (auto* b : levels()) out.push_back(b->text() + (b->disabled() ? " [off]" : ""));
    return out;
  }
  // Presses a level's button and lets the frame end.
  void start_level(int number) {
    // Levels count from 1 and the vector from 0: start_level(2) clicks levels()[1]. The number
    // must name a level in the list.
    click(*levels()[number - 1]);
    frames();
  }
  void start_endless() {
    click(*button("EndlessButton"));
    frames();
  }
  void expect_selection(const char* shape, const char* size, const char* preset) {
    EXPECT_EQ(state().room_shape_name, shape);
    EXPECT_EQ(state().room_size_name, size);
    EXPECT_EQ(state().difficulty_preset_name, preset);
    // Ties the names to the room itself: updating the names without fetching the matching preset
    // would fail here.
    EXPECT_EQ(state().room_shape, game::RoomPresets::get_preset(shape, size));
  }
};

TEST_F(HomeScreenTest, LevelListShowsLocksAndMarksByTheUnlockRule) {
  struct Case {
    std::vector<std::string> cleared;
    std::vector<std::string> expected;
  } cases[] = {
      {{},
       {"Level 1", "Level 2 (locked) [off]", "Level 3 (locked) [off]", "Level 4 (locked) [off]",
        "Level 5 (locked) [off]", "Level 6 (locked) [off]", "Level 7 (locked) [off]"}},
      {{"level_1"},
       {"Level 1 \xE2\x9C\x93", "Level 2", "Level 3 (locked) [off]", "Level 4 (locked) [off]",
        "Level 5 (locked) [off]", "Level 6 (locked) [off]", "Level 7 (locked) [off]"}},
      // A clear whose predecessor is not cleared: marked, still locked, and it opens the next.
      {{"level_3"},
       {"Level 1", "Level 2 (locked) [off]", "Level 3 \xE2\x9C\x93 [off]", "Level 4",
        "Level 5 (locked) [off]", "Level 6 (locked) [off]", "Level 7 (locked) [off]"}},
      {{"level_1", "level_2", "level_3", "level_4", "level_5", "level_6", "level_7"},
       {"Level 1 \xE2\x9C\x93", "Level 2 \xE2\x9C\x93", "Level 3 \xE2\x9C\x93",
        "Level 4 \xE2\x9C\x93", "Level 5 \xE2\x9C\x93", "Level 6 \xE2\x9C\x93",
        "Level 7 \xE2\x9C\x93"}},
  };
  for (const Case& c : cases) {
    // Progress is written directly so that sets which play could hardly reach, such as level 3
    // alone, can be tried.
    services->level_progress.cleared_level_ids = c.cleared;
    go_home();
    EXPECT_EQ(captions(), c.expected);
  }
}

TEST_F(HomeScreenTest, LevelButtonsAreTallEnoughAndLockedOnesNeverTakeFocus) {
  go_home();
  for (auto* b : levels()) {
    EXPECT_GE(b->combined_minimum_size().y, HomeScreen::LEVEL_BUTTON_MIN_HEIGHT);
    // Compares two conditions, so it fails both for a locked button that takes focus and for an
    // open one that refuses it.
    EXPECT_EQ(b->focus_mode() == engine::FocusMode::NONE, b->disabled()) << b->text();
  }
  // Pressing a locked level does nothing.
  click(*levels()[3]);
  // The button clicked was Level 4, at index 3, which is locked because nothing has been cleared.
  // The frames give a wrongly started scene time to arrive.
  frames();
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::SCENE_NAME);
  EXPECT_FALSE(state().campaign_mode);
}

TEST_F(HomeScreenTest, TheListReflectsProgressMadeSinceTheLastVisit) {
  go_home();
  start_level(1);
  state().score = 80.0;
  // Credits the level that start_level(1) selected, so the clear reaches the progress the way it
  // does in play.
  state().register_level_cleared();
  go_home();
  EXPECT_EQ(captions()[0], "Level 1 \xE2\x9C\x93");
  EXPECT_EQ(captions()[1], "Level 2");
  // A list built again replaces its buttons.
  home()->build_level_list();
  // Lets the queued deletions happen; the count of 7 then shows that the new buttons did not pile
  // up on the old ones.
  frames();
  EXPECT_EQ(levels().size(), 7u);
}

TEST_F(HomeScreenTest, EndlessButtonHasTheFocusAndStartsOnTheSavedEndlessChoices) {
  state().saved_endless_room_shape_name = "Corridor";
  state().saved_endless_room_size_name = "Large";
  state().saved_endless_difficulty_preset_name = "Hard";
  // Left over as if from a campaign round, so the check below proves that an endless start clears
  // it.
  state().campaign_mode = true;
  go_home();
  EXPECT_TRUE(button("EndlessButton")->has_focus());
  // Return is sent without touching the focus, so it works only if the endless button took the
  // focus on arrival.
  tap_key(SDLK_RETURN);
  frames();
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::ARENA_SCENE_PATH);
  EXPECT_FALSE(state().campaign_mode);
  expect_selection("Corridor", "Large", "Hard");
}

TEST_F(HomeScreenTest, StartingALevelFromEndlessKeepsTheEndlessChoices) {
  go_home();
  state().set_room_shape("Octagon");
  state().set_difficulty_preset("Easy");
  // Starting the level saves the endless selection before the level's own replaces it. The size
  // was not changed, so Medium is saved beside Octagon and Easy, while the level plays in Classic,
  // Small, Easy.
  start_level(1);
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::ARENA_SCENE_PATH);
  EXPECT_TRUE(state().campaign_mode);
  EXPECT_EQ(state().selected_level_id, "level_1");
  expect_selection("Classic", "Small", "Easy");
  EXPECT_EQ(state().saved_endless_room_shape_name, "Octagon");
  EXPECT_EQ(state().saved_endless_room_size_name, "Medium");
  EXPECT_EQ(state().saved_endless_difficulty_preset_name, "Easy");
}

TEST_F(HomeScreenTest, AChangeMadeDuringEndlessIsNotKeptWithoutALevelStart) {
  go_home();
  start_endless();
  state().set_room_shape("Octagon");  // the arena, asked by the settings panel
  go_home();
  start_endless();
  // Going home and starting endless again loads the saved choices, so Octagon, which no level
  // start had saved, is gone.
  expect_selection("Classic", "Medium", "Medium");
}

TEST_F(HomeScreenTest, EndlessOnHardSurvivesTwoLevelsInARow) {
  go_home();
  start_endless();
  state().set_difficulty_preset("Hard");
  state().set_room_size("Small");
  // Level 2 needs level 1 cleared.
  services->level_progress.record_clear("level_1", 10.0);
  go_home();
  // Leaving endless for this level saves Classic, Small, Hard.
  start_level(1);
  state().set_room_shape("Corridor");  // changed in the level: never saved
  go_home();
  // The round before was a campaign one, so nothing may be saved here: if it were, Corridor from
  // level 1 would replace the endless choices. After level 2, endless is back at Classic, Small,
  // Hard.
  start_level(2);
  expect_selection("Classic", "Medium", "Medium");
  go_home();
  start_endless();
  expect_selection("Classic", "Small", "Hard");
  EXPECT_FALSE(state().campaign_mode);
}

TEST_F(HomeScreenTest, MusicIsOffAtFirstLaunchAndTheButtonSwitchesIt) {
  with_sound();
  go_home();
  EXPECT_EQ(button("MusicButton")->text(), "Music: Off");
  EXPECT_TRUE(audio.plays.empty());
  click(*button("MusicButton"));
  EXPECT_TRUE(state().music_enabled);
  EXPECT_EQ(button("MusicButton")->text(), "Music: On");
  EXPECT_TRUE(services->music_player.is_playing());
  click(*button("MusicButton"));
  EXPECT_FALSE(state().music_enabled);
  EXPECT_EQ(button("MusicButton")->text(), "Music: Off");
  EXPECT_FALSE(services->music_player.is_playing());
}

TEST_F(HomeScreenTest, ArrivingWithMusicOnPlaysTheThemeWithoutRestartingIt) {
  with_sound();
  state().music_enabled = true;
  go_home();
  EXPECT_EQ(button("MusicButton")->text(), "Music: On");
  // The first arrival starts the theme, and the second must add no play to the recorder, since a
  // second entry would mean the music began again.
  ASSERT_EQ(audio.plays.size(), 1u);
  go_home();
  EXPECT_EQ(audio.plays.size(), 1u);
}

TEST(HomeScreenLevelSummary, SaysWhatTheLevelAsksForAndWhereItIsPlayed) {
  const auto summary = [](const char* id) {
    // Dereferences the lookup directly, so each id used below has to exist.
    return HomeScreen::level_summary(*game::LevelPresets::get_level(id));
  };
  EXPECT_EQ(summary("level_1"), "Survive 30 seconds\nClassic room, Small  \xC2\xB7  Easy");
  EXPECT_EQ(summary("level_3"),
            "Let 8 balls pass close by\nCorridor room, Medium  \xC2\xB7  Medium");
  EXPECT_EQ(summary("level_4"),
            "Hold out until 6 balls fly at once\nOctagon room, Large  \xC2\xB7  Hard");
  EXPECT_EQ(summary("level_5"), "Reach a score of 1500\nClassic room, Huge  \xC2\xB7  Hard");
  EXPECT_EQ(summary("level_6"),
            "Crack the glass door, then escape\nCorridor room, Medium  \xC2\xB7  Medium");
  EXPECT_EQ(summary("level_7"), "Catch 10 fleeing coins\nClassic room, Medium  \xC2\xB7  Medium");
  // The bots level names the chosen style.
  const auto level_7 = *game::LevelPresets::get_level("level_7");
  // The style's name changes the noun in the first line, and an unknown style falls back to plain
  // bots.
  EXPECT_TRUE(HomeScreen::level_summary(level_7, "Creature").starts_with("Catch 10 fleeing creatures\n"));
  EXPECT_TRUE(HomeScreen::level_summary(level_7, "Nobody").starts_with("Catch 10 fleeing bots\n"));
  // A definition with nothing filled in leaves just the fixed words and separators, without
  // failing on the empty names.
  EXPECT_EQ(HomeScreen::level_summary(game::LevelDefinition{}), "Survive\n room,   \xC2\xB7  ");
}

TEST_F(HomeScreenTest, TheInfoLineFollowsThePointerAndTheFocus) {
  services->level_progress.cleared_level_ids = {"level_1"};
  go_home();
  const auto info = [&] { return find_named<engine::Label>(*home(), "LevelInfoLabel")->text(); };
  // At first it tells of the next level to clear.
  EXPECT_EQ(info(), HomeScreen::level_summary(*game::LevelPresets::get_level("level_2")));
  levels()[0]->grab_focus();
  EXPECT_EQ(info(), HomeScreen::level_summary(*game::LevelPresets::get_level("level_1")));
  // Level 3 is locked and takes no focus, so hovering is the way to ask about it. The focus still
  // sits on Level 1 here, which shows that the pointer's move replaces its text.
  const engine::Rect2 locked = levels()[2]->global_rect();
  engine::InputEventMouseMotion over(locked.position + locked.size * 0.5f, {0, 0});
  tree.input_event(over);
  EXPECT_EQ(info(), "Clear Level 2 to unlock\nCorridor room, Medium  \xC2\xB7  Medium");
}

// A round left in mouse look arrives here with the pointer held: the menu frees it at once.
TEST_F(HomeScreenTest, ArrivingFreesAHeldPointerForTheMenu) {
  tree.input().set_mouse_mode(engine::MouseMode::CAPTURED);
  go_home();
  EXPECT_EQ(tree.input().mouse_mode(), engine::MouseMode::VISIBLE);
  // The click has to land as an ordinary one, which shows that the menu is usable straight after
  // the mode changed.
  click(*button("EndlessButton"));
  frames();
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::ARENA_SCENE_PATH);
}

TEST_F(HomeScreenTest, ExitQuitsTheGame) {
  go_home();
  click(*button("ExitButton"));
  EXPECT_TRUE(tree.quit_requested());
}

TEST_F(HomeScreenTest, AutostartStartsEndlessAtEveryArrivalOnceTheScreenIsBuilt) {
  tree.os().set_args({"dodgeroom", "--", "--autostart"});
  state().saved_endless_difficulty_preset_name = "Easy";
  tree.change_scene(HomeScreen::SCENE_NAME);
  // Builds the home screen but does not leave it yet: the frames of the second call carry out the
  // start. That is why the return visit below steps two at once.
  frames();
  // Built and focused, then on its way to the arena at the end of the next frame.
  ASSERT_NE(home(), nullptr);
  EXPECT_TRUE(button("EndlessButton")->has_focus());
  EXPECT_EQ(levels().size(), 7u);
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  frames();
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::ARENA_SCENE_PATH);
  tree.change_scene(HomeScreen::SCENE_NAME);
  frames(2);
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::ARENA_SCENE_PATH);
}

TEST_F(HomeScreenTest, WithoutAutostartTheHomeScreenStays) {
  // Near misses of the argument: a longer word and one without the dashes, neither of which may
  // start a round.
  tree.os().set_args({"dodgeroom", "--autostartx", "autostart"});
  go_home();
  frames(5);
  EXPECT_EQ(tree.current_scene_name(), HomeScreen::SCENE_NAME);
}

TEST_F(HomeScreenTest, KeyboardAndGamepadWalkTheMenuAndSkipLockedLevels) {
  services->level_progress.cleared_level_ids = {"level_1"};
  go_home();
  // Right of the endless side lies the campaign; up the list ends at its top, and down
  // from there passes over nothing locked.
  tap_key(SDLK_RIGHT);
  auto* focused = ui.focus_owner();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->name().rfind("level_", 0), 0u) << focused->name();
  // Eight presses exceed the seven levels, so the walk ends at the top wherever the move to the
  // right landed, and it must stay there.
  for (int i = 0; i < 8; ++i) tap_key(SDLK_UP);
  EXPECT_EQ(ui.focus_owner()->name(), "level_1");
  tap_key(SDLK_DOWN);
  EXPECT_EQ(ui.focus_owner()->name(), "level_2");
  // A full press and release on the focused Level 2; the frames after it let the start take
  // effect.
  engine::InputEventJoypadButton a_down(engine::JoyButton::A, true);
  tree.input_event(a_down);
  engine::InputEventJoypadButton a_up(engine::JoyButton::A, false);
  tree.input_event(a_up);
  frames();
  EXPECT_EQ(state().selected_level_id, "level_2");
}

// The menu is seen whole and nothing overlaps at every window size down to 640x360; a
// window too short for the whole screen gives up the tagline and the hint, and gets them
// back once it is tall enough again.
TEST_F(HomeScreenTest, TheScreenFitsEveryWindowAndKeepsItsExtrasWhereTheyFit) {
  go_home();
  struct Case {
    glm::vec2 window;
    bool extras;
  } cases[] = {{{640, 360}, false}, {{1280, 720}, true}, {{800, 450}, true},
               {{1024, 480}, true}, {{720, 400}, false}, {{1920, 1080}, true}, {{2560, 1080}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    // One screen is resized through the whole list, so the extras have to vanish and return: they
    // show at 1024x480, go at 720x400 and come back at 1920x1080.
    ui.set_window_size(c.window);
    ui.ensure_layout();
    EXPECT_EQ(find_named<engine::Control>(*home(), "TaglineLabel")->visible(), c.extras);
    std::vector<const engine::Control*> shown;
    for (const char* name : {"TitleLabel", "TaglineLabel", "Menu", "HintLabel", "ExitButton"})
      if (const auto* control = find_named<engine::Control>(*home(), name); control->visible())
        shown.push_back(control);
    for (size_t i = 0; i < shown.size(); ++i) {
      const engine::Rect2 a = shown[i]->global_rect();
      // The half unit allows for rounding at the right and bottom edges.
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(a.position, glm::vec2(0.0f))) &&
                  glm::all(glm::lessThanEqual(a.end(), c.window + 0.5f)))
          << shown[i]->name();
      // Starting at i + 1 compares each pair once and spares a control from being tested against
      // itself.
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(a.intersection(shown[j]->global_rect()).has_area())
            << shown[i]->name() << " and " << shown[j]->name();
    }
  }
}

}  // namespace
