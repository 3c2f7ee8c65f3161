/*
 * Checks the settings panel against the shared game state and against the events it sends to its
 * host. Captions and pressed buttons are read from the state as frames run, so tests change the
 * state, run frames and look at the panel. In the other direction some choices, such as
 * difficulty, bot skin and music, are written to the state directly, while room and character
 * changes are only requested and ball skins do both. The fixture records the events in one list,
 * in order. The last test repeats a layout check at several window sizes.
 */
#include "game/ui/settings_panel.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/skins/character_skins.hpp"
#include "game/ui/find_named.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;
using game::SettingsPanel;

namespace {

class SettingsPanelTest : public test_support::ScreenFixture {
 protected:
  SettingsPanelTest() {
    auto scene = std::make_unique<engine::Node>("Scene");
    // The scene owns the panel and the tree then owns the scene; the raw pointer stays good
    // because only the unique_ptr is moved, not the node.
    panel = static_cast<SettingsPanel*>(scene->add_child(game::make_settings_panel(tree)));
    tree.set_current_scene(std::move(scene));
    // Each handler adds its own prefix, so one list shows which event fired, with what name and in
    // which order. Nothing here answers a request, so the state changes only if the panel or the
    // test changes it.
    panel->character_skin_change_requested.connect(
        [this](std::string n) { requests.push_back("character " + n); });
    panel->room_shape_change_requested.connect(
        [this](std::string n) { requests.push_back("shape " + n); });
    panel->room_size_change_requested.connect(
        [this](std::string n) { requests.push_back("size " + n); });
    panel->room_skin_change_requested.connect(
        [this](std::string n) { requests.push_back("room skin " + n); });
    panel->ball_skin_change_requested.connect([this](std::string n) {
      // The name is in GameState before anyone hears of it.
      requests.push_back("ball skin " + n + " / state " + state().ball_skin_name);
    });
    panel->back_pressed.connect([this] { requests.push_back("back"); });
  }
  engine::Button* button(const char* name) { return find_named<engine::Button>(*panel, name); }
  // Some names occur in more than one row: MediumButton is both a difficulty and a room size. The
  // row is found first and the button inside it.
  engine::Button* in_row(const char* row, const char* name) {
    return find_named<engine::Button>(*find_named<engine::Node>(*panel, row), name);
  }
  std::string text(const char* label) { return find_named<engine::Label>(*panel, label)->text(); }
  // Opens the panel and lets one frame draw its captions.
  void open() {
    panel->open();
    frames();
  }

  SettingsPanel* panel = nullptr;
  std::vector<std::string> requests;
};

// An unknown or empty name is treated as index 0 before the step is added. With three names,
// "chibi" goes to 1 on a step forward and to 2 on a step back, just as "alpha" would.
TEST(SettingsPanelCycle, StepsWrapBothWaysAndAnUnknownNameCountsAsTheFirst) {
  const std::vector<std::string> names{"alpha", "beta", "gamma"};
  struct Case {
    const char* current;
    int step;
    int expected;
  } cases[] = {{"beta", 1, 2},  {"gamma", 1, 0},  {"alpha", -1, 2},
               {"chibi", 1, 1}, {"chibi", -1, 2}, {"", 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(SettingsPanel::cycle_index(names, c.current, c.step), c.expected)
        << c.current << " " << c.step;
  // An empty list has no valid index, so the result is -1 and a caller must check for it before
  // indexing. A list of one wraps onto itself.
  EXPECT_EQ(SettingsPanel::cycle_index({}, "alpha", 1), -1);
  EXPECT_EQ(SettingsPanel::cycle_index({"one"}, "one", -1), 0);
}

TEST_F(SettingsPanelTest, StartsHiddenAndOpensWithFocusOnTheCurrentDifficulty) {
  EXPECT_FALSE(panel->visible());
  struct Case {
    const char* preset;
    const char* focused;
  } cases[] = {{"Easy", "EasyButton"},
               {"Hard", "HardButton"},
               {"Medium", "MediumButton"},
               {"Nightmare", "MediumButton"}};
  for (const Case& c : cases) {
    // Written straight to the field, so that a name with no button, such as Nightmare, can be
    // tried. The focus then falls on Medium.
    state().difficulty_preset_name = c.preset;
    open();
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(in_row("DifficultyButtons", c.focused)->has_focus()) << c.preset;
    // Closing between the cases makes each open() choose the focus anew.
    panel->close();
    EXPECT_FALSE(panel->visible());
  }
}

TEST_F(SettingsPanelTest, CaptionsAndToggleStatesFollowGameStateEveryFrame) {
  // Every value is set before the panel opens, so the captions must come from the state and not
  // from a click.
  state().set_difficulty_preset("Hard");
  state().set_room_shape("Octagon");
  state().set_room_size("Huge");
  state().set_character_skin("robot_girl");
  state().set_ball_skin("stripes");
  state().set_room_skin("brick");
  state().set_bot_skin("Robot");
  open();
  EXPECT_EQ(text("DifficultyLabel"), "Difficulty: Hard -- press 1/2/3 to change");
  EXPECT_EQ(text("RoomShapeLabel"), "Room shape: Octagon -- press 4/5/6 to change");
  EXPECT_EQ(text("RoomSizeLabel"), "Room size: Huge -- press 7/8/9/0 to change");
  EXPECT_EQ(text("CharacterLabel"), "Character: robot_girl -- use the arrows to change");
  EXPECT_EQ(text("BallSkinLabel"), "Ball skin: stripes -- use the arrows to change");
  EXPECT_EQ(text("RoomSkinLabel"), "Room skin: brick -- use the arrows to change");
  EXPECT_EQ(text("BotSkinLabel"), "Bot skin (Level 7): Robot");
  EXPECT_EQ(button("MusicButton")->text(), "Music: Off");

  // Joins the names of all pressed buttons in a row. Two pressed at once would give a longer
  // string and none gives an empty one, so a single comparison also proves that no other button is
  // down. The cast relies on every child of the row being a button.
  const auto pressed = [&](const char* row) {
    std::string on;
    auto* r = find_named<engine::Node>(*panel, row);
    for (size_t i = 0; i < r->child_count(); ++i)
      if (static_cast<engine::Button*>(r->child(i))->button_pressed()) on += r->child(i)->name();
    return on;
  };
  EXPECT_EQ(pressed("DifficultyButtons"), "HardButton");
  EXPECT_EQ(pressed("RoomShapeButtons"), "OctagonButton");
  EXPECT_EQ(pressed("RoomSizeButtons"), "HugeButton");

  // The panel stays open here; running frames is enough for it to pick up the new values.
  state().set_difficulty_preset("Easy");
  state().set_music_enabled(true);
  frames();
  EXPECT_EQ(text("DifficultyLabel"), "Difficulty: Easy -- press 1/2/3 to change");
  EXPECT_EQ(pressed("DifficultyButtons"), "EasyButton");
  EXPECT_EQ(button("MusicButton")->text(), "Music: On");
  // A name outside the rows leaves every button of the row up.
  state().set_room_size("Gigantic");
  frames();
  EXPECT_EQ(pressed("RoomSizeButtons"), "");
  // Changes made from outside must not be echoed as requests, or the host would be asked for what
  // it has just done.
  EXPECT_TRUE(requests.empty());
}

TEST_F(SettingsPanelTest, ChoiceButtonsSetTheDifficultyButOnlyAskForRoomChanges) {
  open();
  click(*in_row("DifficultyButtons", "HardButton"));
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
  click(*button("CorridorButton"));
  click(*in_row("RoomSizeButtons", "MediumButton"));
  click(*button("HugeButton"));
  // The difficulty click left no entry, as it went straight into the state.
  EXPECT_EQ(requests, (std::vector<std::string>{"shape Corridor", "size Medium", "size Huge"}));
  // Still the starting values: the host decides whether a room change happens, and no host is
  // listening in this test.
  EXPECT_EQ(state().room_shape_name, "Classic");
  EXPECT_EQ(state().room_size_name, "Medium");
  // The hotkeys' entry points work with the panel closed too.
  panel->close();
  // These calls behave like the buttons: difficulty is stored, shape and size are only requested.
  panel->select_difficulty("Easy");
  panel->select_room_shape("Octagon");
  panel->select_room_size("Small");
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  EXPECT_EQ(requests.back(), "size Small");
  EXPECT_EQ(requests[requests.size() - 2], "shape Octagon");
}

TEST_F(SettingsPanelTest, CampaignHidesTheRoomRowsButKeepsTheDifficulty) {
  state().campaign_mode = true;
  open();
  for (const char* name :
       {"RoomShapeLabel", "RoomShapeButtons", "RoomSizeLabel", "RoomSizeButtons"})
    EXPECT_FALSE(find_named<engine::Control>(*panel, name)->visible()) << name;
  // Checks the ancestors too, not just the row's own flag, since a row inside a hidden parent
  // would not be seen.
  EXPECT_TRUE(find_named<engine::Control>(*panel, "DifficultyButtons")->is_visible_in_tree());
  click(*in_row("DifficultyButtons", "EasyButton"));
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  state().campaign_mode = false;
  // Visibility follows the campaign flag as frames run, so the rows come back without reopening
  // the panel.
  frames();
  EXPECT_TRUE(find_named<engine::Control>(*panel, "RoomSizeButtons")->is_visible_in_tree());
}

TEST_F(SettingsPanelTest, CharacterArrowsAskForTheNextFolderWithoutStoringIt) {
  // Given out of order on purpose for the expectations below: the arrows walk the folders
  // alphabetically, as alpha, beta, gamma.
  set_folders(game::CharacterSkins::CHARACTERS_ROOT, {"gamma", "alpha", "beta"});
  state().set_character_skin("beta");
  open();
  click(*button("NextCharacterButton"));
  click(*button("NextCharacterButton"));  // nobody stored gamma: the same request again
  EXPECT_EQ(requests, (std::vector<std::string>{"character gamma", "character gamma"}));
  // The test plays the host and stores the character. From gamma the next is alpha, past the end,
  // and from alpha the previous is gamma again.
  state().set_character_skin("gamma");
  click(*button("NextCharacterButton"));
  state().set_character_skin("alpha");
  click(*button("PrevCharacterButton"));
  EXPECT_EQ(requests[2], "character alpha");
  EXPECT_EQ(requests[3], "character gamma");
  // A character that is not among the folders counts as the first.
  requests.clear();
  // Counted as alpha at index 0, so the next is beta and the previous wraps to gamma.
  state().set_character_skin("chibi");
  click(*button("NextCharacterButton"));
  click(*button("PrevCharacterButton"));
  EXPECT_EQ(requests, (std::vector<std::string>{"character beta", "character gamma"}));
}

TEST_F(SettingsPanelTest, CharacterArrowsDoNothingWithoutCharacters) {
  // No character folders are set up, so there is no name to ask for and neither arrow may send an
  // event.
  open();
  click(*button("NextCharacterButton"));
  click(*button("PrevCharacterButton"));
  EXPECT_TRUE(requests.empty());
}

TEST_F(SettingsPanelTest, BallSkinsStoreTheNameBeforeAskingAndWrapToNone) {
  // The cycle is none, Dots, stripes. From stripes, next wraps to none, next again gives Dots and
  // previous returns to none. Each click continues from the name the one before it stored.
  set_folders("assets/skins/balls", {"stripes", "Dots"});
  state().set_ball_skin("stripes");
  open();
  click(*button("NextBallSkinButton"));
  click(*button("NextBallSkinButton"));
  click(*button("PrevBallSkinButton"));
  // The second half of each entry is the state at the moment of the event. Storing after the event
  // would show the previous skin there.
  EXPECT_EQ(requests,
            (std::vector<std::string>{"ball skin none / state none", "ball skin Dots / state Dots",
                                      "ball skin none / state none"}));
}

TEST_F(SettingsPanelTest, RoomSkinsAreAskedForAndNotStored) {
  set_folders("assets/skins/rooms", {"placeholder", "brick"});
  open();
  click(*button("NextRoomSkinButton"));  // none, brick, placeholder: from the last to none
  EXPECT_EQ(requests, (std::vector<std::string>{"room skin none"}));
  // The state did not move to none, so the next click starts from placeholder again and steps back
  // to brick.
  EXPECT_EQ(state().room_skin_name, "placeholder");
  click(*button("PrevRoomSkinButton"));
  EXPECT_EQ(requests.back(), "room skin brick");
}

TEST_F(SettingsPanelTest, BotStylesCycleInGameStateWithoutAnEvent) {
  state().set_bot_skin("Robot");
  open();
  click(*button("NextBotSkinButton"));
  EXPECT_EQ(state().bot_skin_name, "Coin");
  // One step back returns from Coin to Robot, and the second lands on Creature.
  click(*button("PrevBotSkinButton"));
  click(*button("PrevBotSkinButton"));
  EXPECT_EQ(state().bot_skin_name, "Creature");
  frames();
  EXPECT_EQ(text("BotSkinLabel"), "Bot skin (Level 7): Creature");
  EXPECT_TRUE(requests.empty());
}

TEST_F(SettingsPanelTest, MusicAndFacingSwitchesFlipGameState) {
  open();
  // Two clicks on each switch, to show that it turns both on and off again.
  click(*button("MusicButton"));
  EXPECT_TRUE(state().music_enabled);
  click(*button("MusicButton"));
  EXPECT_FALSE(state().music_enabled);
  click(*button("FlipFacingButton"));
  EXPECT_TRUE(state().character_faces_camera);
  click(*button("FlipFacingButton"));
  EXPECT_FALSE(state().character_faces_camera);
}

TEST_F(SettingsPanelTest, BackCloseAndTheBackdropAskToGoBackButAPressOnThePanelDoesNot) {
  open();
  click(*button("BackButton"));
  click(*button("CloseButton"));
  tap_key(SDLK_ESCAPE);  // with the focus anywhere inside
  EXPECT_EQ(requests, (std::vector<std::string>{"back", "back", "back"}));
  // The window's corner lies on the backdrop, outside the centred panel.
  click_at({4, 4});
  // A finger on the backdrop counts like the left mouse button.
  engine::InputEventScreenTouch touch(0, true, {4, 700});
  tree.input_event(touch);
  engine::InputEventScreenTouch lift(0, false, {4, 700});
  tree.input_event(lift);
  // Three requests from before, one from the mouse and one from the touch. Lifting the finger adds
  // none, so a tap does not ask twice.
  EXPECT_EQ(requests.size(), 5u);
  // The right button does not count, nor does a press on the panel's title.
  engine::InputEventMouseButton right(engine::MouseButton::RIGHT, true, {4, 4});
  tree.input_event(right);
  engine::InputEventMouseButton right_up(engine::MouseButton::RIGHT, false, {4, 4});
  tree.input_event(right_up);
  click(*find_named<engine::Control>(*panel, "TitleLabel"));
  EXPECT_EQ(requests.size(), 5u);
  // The panel only asks; closing is its host's business.
  EXPECT_TRUE(panel->visible());
}

}  // namespace

namespace {

// The second base supplies GetParam(), here the window size. It is WithParamInterface and not
// TestWithParam because ScreenFixture already brings in the test base class.
class SettingsPanelWindowTest : public test_support::ScreenFixture,
                                public ::testing::WithParamInterface<glm::vec2> {};

// The panel with its title and close button stands inside the window, with the rows
// scrolling inside it, at the window sizes the game is played at.
TEST_P(SettingsPanelWindowTest, ThePanelFitsTheWindow) {
  // The size is set before the panel is built, so its first layout is already for this window.
  ui.set_window_size(GetParam());
  auto scene = std::make_unique<engine::Node>("Scene");
  auto* panel = static_cast<SettingsPanel*>(scene->add_child(game::make_settings_panel(tree)));
  tree.set_current_scene(std::move(scene));
  panel->open();
  ui.ensure_layout();
  const engine::Rect2 box = find_named<engine::Control>(*panel, "Panel")->global_rect();
  const engine::Rect2 close = find_named<engine::Control>(*panel, "CloseButton")->global_rect();
  const engine::Rect2 scroll = find_named<engine::Control>(*panel, "Scroll")->global_rect();
  // Comparing an intersection with the inner rectangle tests containment: first the panel in the
  // window, then the close button and the scrolling part in the panel.
  EXPECT_EQ(box.intersection(engine::Rect2({0, 0}, GetParam())), box);
  EXPECT_EQ(box.intersection(close), close);
  EXPECT_EQ(box.intersection(scroll), scroll);
  // The close button must not cover the rows, nor the rows the button.
  EXPECT_FALSE(close.intersection(scroll).has_area());
  // Without the room rows the panel shrinks to what is left instead of leaving a gap: the
  // scrolling part shows every row, or is as tall as the window leaves.
  state().campaign_mode = true;
  // A frame lets the panel hide the room rows, and only then is the layout recomputed. Measuring
  // earlier would give the old height.
  frames();
  ui.ensure_layout();
  const engine::Rect2 campaign = find_named<engine::Control>(*panel, "Scroll")->global_rect();
  const float rows = find_named<engine::Control>(*panel, "Rows")->combined_minimum_size().y;
  const engine::Rect2 shrunk = find_named<engine::Control>(*panel, "Panel")->global_rect();
  // The scrolling part must become shorter at every size, including where the rows still do not
  // all fit.
  EXPECT_LT(campaign.size.y, scroll.size.y);
  // The margin and the rows' minimum height are in unscaled interface units, while global_rect()
  // is compared in window pixels, so both are multiplied by the content scale. At a scale of 2,
  // rows 150 high would need 300 pixels.
  const float margin = game::OverlayPanel::WINDOW_MARGIN * ui.content_scale();
  const bool shows_all = std::abs(campaign.size.y - rows * ui.content_scale()) < 1.0f;
  // The margin is taken off twice, at the top and at the bottom. Less than one pixel of difference
  // is allowed here and above, for rounding.
  const bool fills_window = std::abs(shrunk.size.y - (GetParam().y - 2.0f * margin)) < 1.0f;
  EXPECT_TRUE(shows_all || fills_window) << campaign.size.y << " of " << rows;
}

// The test runs once for each size, with a fresh fixture every time. All four share the 16:9
// shape, so they vary the scale and not the proportions.
INSTANTIATE_TEST_SUITE_P(Windows, SettingsPanelWindowTest,
                         ::testing::Values(glm::vec2(640, 360), glm::vec2(1280, 720),
                                           glm::vec2(1920, 1080), glm::vec2(2560, 1440)));

}  // namespace
