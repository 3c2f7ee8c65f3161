/*
 * Checks that the player's choices and options outlive a restart, by changing them in memory,
 * letting frames run and starting the services again. No test asks for a save: running a frame
 * puts a change on disk, so frames() must come between a change and restart_services(). Tests
 * about odd files write the text first and then restart, so that loading sees it. Choices are read
 * back from state(), the rest from options().
 */
#include "game/game_state/player_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/saved_file.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using game::GameOptions;
using game::ViewMode;

class PlayerSettingsTest : public test_support::GameFixture {
 protected:
  fs::path file() { return data_dir.path() / game::PlayerSettings::SAVE_PATH; }
  GameOptions& options() { return services->settings.options; }
  // Finds the files set aside as damaged by the mark in their names. Only the top level of the
  // data directory is searched, and the order of the result is whatever the directory gives.
  std::vector<fs::path> kept_aside() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(data_dir.path()))
      if (e.path().filename().string().find(engine::SavedFile::DAMAGED_MARK) != std::string::npos)
        out.push_back(e.path());
    return out;
  }
};

// A first start is today's game: the defaults, and no file until something changes.
TEST_F(PlayerSettingsTest, AFirstStartHasTheDefaultsAndWritesNothing) {
  frames(5);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(options(), GameOptions{});
  EXPECT_EQ(state().difficulty_preset_name, "Medium");
  EXPECT_EQ(state().room_shape_name, "Classic");
  EXPECT_EQ(state().room_size_name, "Medium");
  EXPECT_EQ(state().character_skin_name, "chibi");
  EXPECT_EQ(state().ball_skin_name, "checker");
  EXPECT_EQ(state().room_skin_name, "placeholder");
  EXPECT_EQ(state().bot_skin_name, "Coin");
  EXPECT_FALSE(state().music_enabled);
  EXPECT_EQ(state().view_mode, ViewMode::THIRD_PERSON);
  EXPECT_FALSE(state().character_faces_camera);
}

// "Reduce flashing" starts on where the desktop asks for less motion; a saved choice wins.
TEST_F(PlayerSettingsTest, ReduceFlashingFollowsTheDesktopUntilChosen) {
  EXPECT_TRUE(game::PlayerSettings(data_dir.path(), true).options.reduce_flashing);
  EXPECT_FALSE(game::PlayerSettings(data_dir.path(), false).options.reduce_flashing);
  test_support::write_file(file(), "[options]\nreduce_flashing = 0\n");
  // The file says 0 while the desktop flag is true, so the two disagree and the result shows which
  // wins; with false both would give the same answer.
  game::PlayerSettings chosen(data_dir.path(), true);
  chosen.apply_loaded(state());
  EXPECT_FALSE(chosen.options.reduce_flashing);
}

// Every choice and option is on disk the frame it changes, and the next start has them.
TEST_F(PlayerSettingsTest, ChoicesAndOptionsAreSavedAtOnceAndKeptForTheNextStart) {
  frames(2);
  state().set_difficulty_preset("Hard");
  state().set_room_shape("Octagon");
  state().set_room_size("Huge");
  state().set_room_skin("bricks");
  state().set_ball_skin("none");
  state().set_character_skin("robot");
  state().set_bot_skin("Robot");
  state().set_music_enabled(true);
  state().view_mode = ViewMode::FIRST_PERSON;
  state().character_faces_camera = true;
  GameOptions changed;
  changed.master_volume = 0.7f;
  changed.music_volume = 0.2f;
  changed.effects_volume = 0.0f;
  changed.mouse_sensitivity = 1.75f;
  changed.invert_look = true;
  changed.field_of_view = 95.0f;
  changed.fullscreen = true;
  changed.touch_controls = game::TouchControls::NEVER;
  changed.vertical_sensitivity = 0.5f;
  changed.mouse_look_captured_only = true;
  changed.toggle_sprint = true;
  changed.toggle_duck = true;
  changed.show_frame_time = true;
  changed.captions = true;
  changed.reduce_motion = true;
  changed.reduce_flashing = true;
  changed.colour_vision = game::ColourVision::TRITANOPIA;
  changed.interface_size = 1.25f;
  // Replaces the whole struct in place with no call to announce it, so the next frame has to
  // notice the difference by itself.
  options() = changed;
  frames(1);
  ASSERT_TRUE(fs::exists(file()));
  const auto written = fs::last_write_time(file());
  frames(3);
  EXPECT_EQ(fs::last_write_time(file()), written) << "nothing new, nothing written";
  changed.field_of_view = 100.0f;
  options().field_of_view = 100.0f;
  frames(1);

  restart_services();
  EXPECT_EQ(options(), changed);
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
  EXPECT_EQ(state().room_shape_name, "Octagon");
  EXPECT_EQ(state().room_size_name, "Huge");
  // The room itself must be rebuilt from both saved names, shape and size, and not just the names
  // restored.
  EXPECT_EQ(state().room_shape, game::RoomPresets::get_preset("Octagon", "Huge"));
  EXPECT_EQ(state().saved_endless_room_shape_name, "Octagon");
  EXPECT_EQ(state().room_skin_name, "bricks");
  EXPECT_EQ(state().ball_skin_name, "none");
  EXPECT_EQ(state().character_skin_name, "robot");
  EXPECT_EQ(state().bot_skin_name, "Robot");
  EXPECT_TRUE(state().music_enabled);
  EXPECT_EQ(state().view_mode, ViewMode::FIRST_PERSON);
  EXPECT_TRUE(state().character_faces_camera);
}

// A level sets its own room: what is kept is the player's endless choice.
TEST_F(PlayerSettingsTest, DuringALevelTheEndlessChoicesAreTheOnesKept) {
  state().set_difficulty_preset("Easy");
  // The endless difficulty is put into its saved field by hand before the level begins, because
  // that is the value to be kept while campaign_mode is true. The room size has no such step, so
  // its endless value stays at the default Medium.
  state().saved_endless_difficulty_preset_name = "Easy";
  state().campaign_mode = true;
  state().set_difficulty_preset("Hard");
  state().set_room_size("Huge");
  // This choice is made during the level too, yet it is kept, unlike the difficulty and the room
  // size above.
  state().set_ball_skin("none");
  frames(1);
  restart_services();
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  EXPECT_EQ(state().room_size_name, "Medium");
  EXPECT_EQ(state().ball_skin_name, "none");
}

// A file that is not one of ours is kept aside as the records' are, the game starts on its
// defaults, and the next change writes a sound file.
TEST_F(PlayerSettingsTest, ADamagedFileIsKeptAsideAndTheDefaultsApply) {
  // Neither the section bracket nor the string is closed, so the file fails to parse as a whole,
  // unlike one with a few bad values.
  test_support::write_file(file(), "[choices\ndifficulty = \"Hard");
  restart_services();
  EXPECT_EQ(state().difficulty_preset_name, "Medium");
  EXPECT_EQ(options(), GameOptions{});
  ASSERT_EQ(kept_aside().size(), 1u);
  EXPECT_EQ(test_support::read_file(kept_aside()[0]), "[choices\ndifficulty = \"Hard");
  options().master_volume = 0.5f;
  frames(1);
  restart_services();
  EXPECT_FLOAT_EQ(options().master_volume, 0.5f);
  // Still one: the file written after the change loaded normally and was not set aside in its
  // turn.
  EXPECT_EQ(kept_aside().size(), 1u);
}

// Values that make no sense keep their defaults one by one; the rest is taken.
TEST_F(PlayerSettingsTest, NonsenseValuesKeepTheirDefaultsOneByOne) {
  // Mixes good and bad values in both sections. The bad ones cover unknown names, a number where a
  // name belongs, flags that are neither 0 nor 1, skin names that are paths, and numbers out of
  // range.
  test_support::write_file(file(),
                           "[choices]\ndifficulty = \"Insane\"\nroom_size = \"Large\"\n"
                           "bot_style = 3\nmusic = 7\nfirst_person = 1\n"
                           "room_skin = \"../../../etc\"\ncharacter = \"..\"\n"
                           "ball_skin = \"marble\"\n"
                           "[options]\nmaster_volume = 4.0\nmusic_volume = 0.5\n"
                           "field_of_view = 10\nmouse_sensitivity = 2\ninvert_look = 1\n"
                           "touch_controls = \"Sometimes\"\nreduce_motion = 2\n"
                           "colour_vision = \"Sepia\"\nreduce_flashing = 1\ninterface_size = 3\n");
  testing::internal::CaptureStderr();
  restart_services();
  const std::string err = testing::internal::GetCapturedStderr();
  // The 11 are difficulty, bot_style, music, room_skin, character, master_volume, field_of_view,
  // touch_controls, reduce_motion, colour_vision and interface_size. They share one line of
  // output, as the newline count below checks.
  EXPECT_NE(err.find("11 value(s)"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(state().difficulty_preset_name, "Medium");
  EXPECT_EQ(state().room_size_name, "Large");
  EXPECT_EQ(state().bot_skin_name, "Coin");
  EXPECT_EQ(state().room_skin_name, "placeholder");
  EXPECT_EQ(state().character_skin_name, "chibi");
  EXPECT_EQ(state().ball_skin_name, "marble");
  EXPECT_FALSE(state().music_enabled);
  EXPECT_EQ(state().view_mode, ViewMode::FIRST_PERSON);
  EXPECT_FLOAT_EQ(options().master_volume, 1.0f);
  EXPECT_FLOAT_EQ(options().music_volume, 0.5f);
  // The 10 from the file gives the default 75: a number out of range is dropped, not moved to the
  // nearest allowed value.
  EXPECT_FLOAT_EQ(options().field_of_view, 75.0f);
  EXPECT_FLOAT_EQ(options().mouse_sensitivity, 2.0f);
  EXPECT_TRUE(options().invert_look);
  EXPECT_EQ(options().touch_controls, game::TouchControls::AUTOMATIC);
  EXPECT_FALSE(options().reduce_motion);
  EXPECT_TRUE(options().reduce_flashing);
  EXPECT_EQ(options().colour_vision, game::ColourVision::DEFAULT);
  EXPECT_FLOAT_EQ(options().interface_size, 1.0f);
}

// Files of before the automatic choice held a flag whose "on" was the default then: it
// becomes the default now, while "off" was a choice and stays one.
TEST_F(PlayerSettingsTest, AnOldTouchControlsFlagReadsAsAutomaticOrNever) {
  for (auto [flag, expected] : {std::pair{1, game::TouchControls::AUTOMATIC},
                                std::pair{0, game::TouchControls::NEVER}}) {
    // Written as a bare number, without quotes, which is what sets the old flag apart from a named
    // choice.
    test_support::write_file(file(), "[options]\ntouch_controls = " + std::to_string(flag) + "\n");
    restart_services();
    EXPECT_EQ(options().touch_controls, expected) << flag;
  }
}

}  // namespace
