/*
 * Drives the theme player against a fake audio rig and reads the result from the rig's log of
 * started clips. Construction collects the tracks of one category, play_theme starts one, and the
 * end of a track leads to the next until the player is stopped or destroyed. The last constructor
 * argument is the headless switch, which turns all of this off.
 */
#include "game/audio/music_player.hpp"

#include <gtest/gtest.h>

#include "support/audio_rig.hpp"

using game::MusicPlayer;

namespace {

class MusicPlayerTest : public ::testing::Test {
 protected:
  void tracks(std::vector<std::string> files) {
    rig.add_category(MusicPlayer::MUSIC_ROOT, MusicPlayer::CATEGORY, std::move(files));
  }
  // Simulates one track running out. A follow-up track, if there is one, is in played() once both
  // calls have returned.
  void track_ends() {
    rig.audio.finish_all();
    rig.audio.update();
  }
  const std::vector<std::string>& played() const { return rig.audio.plays; }

  test_support::AudioRig rig;
};

}  // namespace

TEST_F(MusicPlayerTest, TwoTracksAlternateThroughTheEndHook) {
  tracks({"b.ogg", "a.mp3", "notes.txt"});
  // Neither the sibling category nor notes.txt may reach the track list, and the result is sorted
  // although the files were added in reverse.
  rig.add_category(MusicPlayer::MUSIC_ROOT, "jingles", {"j.wav"});
  MusicPlayer music(rig.resources, rig.audio, rig.os, false);
  EXPECT_EQ(music.tracks(), (std::vector<std::string>{"assets/audio/music/theme/a.mp3",
                                                      "assets/audio/music/theme/b.ogg"}));
  music.play_theme();
  for (int i = 0; i < 5; ++i) track_ends();
  // One start plus five endings makes six plays. With two tracks, no immediate repeat means strict
  // alternation, and two loads show that the clips are reused.
  ASSERT_EQ(played().size(), 6u);
  for (size_t i = 1; i < played().size(); ++i) EXPECT_NE(played()[i], played()[i - 1]);
  EXPECT_EQ(rig.audio.loads, 2);
  EXPECT_TRUE(music.is_playing());
}

TEST_F(MusicPlayerTest, OneTrackRepeatsAndPlayingIsNotRestarted) {
  tracks({"only.wav"});
  MusicPlayer music(rig.resources, rig.audio, rig.os, false);
  music.play_theme();
  music.play_theme();
  EXPECT_EQ(played().size(), 1u);
  track_ends();
  track_ends();
  EXPECT_EQ(played(), (std::vector<std::string>(3, "/no/such/assets/audio/music/theme/only.wav")));
}

TEST_F(MusicPlayerTest, StopStartsNoNextTrackAndPlayStartsAgain) {
  tracks({"a.ogg", "b.ogg"});
  MusicPlayer music(rig.resources, rig.audio, rig.os, false);
  music.play_theme();
  music.stop_theme();
  // Ending the clip after the stop checks that the end hook no longer starts a successor.
  track_ends();
  EXPECT_EQ(played().size(), 1u);
  EXPECT_FALSE(music.is_playing());
  music.play_theme();
  EXPECT_EQ(played().size(), 2u);
  // The last pick outlives the stop, so the restart takes the other track.
  EXPECT_NE(played()[1], played()[0]);
}

TEST_F(MusicPlayerTest, NoTracksPlayNothing) {
  rig.add_category(MusicPlayer::MUSIC_ROOT, "jingles", {"j.wav"});
  MusicPlayer music(rig.resources, rig.audio, rig.os, false);
  music.play_theme();
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(music.is_playing());
}

TEST_F(MusicPlayerTest, LeavingStopsTheTrackAndNothingFollows) {
  tracks({"a.ogg"});
  // Held by pointer so that the player can be destroyed while the rig lives on; the later ending
  // must not call into the dead player.
  auto music = std::make_unique<MusicPlayer>(rig.resources, rig.audio, rig.os, false);
  music->play_theme();
  music.reset();
  EXPECT_EQ(rig.audio.stops, 1);
  track_ends();
  EXPECT_EQ(played().size(), 1u);
}

TEST_F(MusicPlayerTest, HeadlessSwitchesItOff) {
  tracks({"a.ogg"});
  MusicPlayer music(rig.resources, rig.audio, rig.os, true);
  EXPECT_FALSE(music.enabled);
  music.play_theme();
  music.stop_theme();
  EXPECT_TRUE(music.tracks().empty());
  EXPECT_TRUE(played().empty());
  // A switched-off player does not pass even the stop on to the audio side.
  EXPECT_EQ(rig.audio.stops, 0);
}
