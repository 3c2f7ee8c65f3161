/*
 * Checks how long a spoken line's caption stays up, using clip and text files written to a
 * temporary folder. Two times are at work: the voice reads msec through the Os clock, while the
 * bar ages by the frames that run() steps through the tree. A test writes its files, calls
 * reload_index() if they came after the fixture's own, speaks a category and compares shown_text()
 * around the moment the words should go.
 */
#include "game/ui/caption_bar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "engine/core/os.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/panel.hpp"
#include "game/audio/voice_over.hpp"
#include "game/game_state/player_settings.hpp"
#include "support/temp_dir.hpp"

using game::CaptionBar;
using game::VoiceOver;

namespace {

// The announcer over a content folder on disk, since its captions are files beside its
// clips, and the caption bar in a tree stepped frame by frame.
class CaptionBarTest : public ::testing::Test {
 protected:
  CaptionBarTest() {
    dir.write("audio/voice/hit/got_you.ogg", "clip");
    dir.write("audio/voice/hit/got_you.txt", "  Got you!\r\n");
    dir.write("audio/voice/round_start/go.ogg", "clip");  // no caption of its own
    // The clock reads msec anew at each call, so speak() moves the voice's time just by adding to
    // it.
    os.set_clock([this] { return msec; });
    options.captions = true;
    voice = std::make_unique<VoiceOver>(resources, audio, os, false);
    tree.set_current_scene(std::make_unique<engine::Node>("Scene"));
    bar = tree.root().emplace_child<CaptionBar>(*voice, options);
  }
  // A line of a clip of that length, well clear of every cooldown.
  void speak(const char* category, double clip_length) {
    audio.finish_all();
    audio.update();
    msec += 10000;
    audio.clip_length = clip_length;
    voice->play(category);
  }
  void run(double seconds) {
    // The added 0.5 rounds to the nearest frame: run(1.45) gives 87.5, cut to 87 frames, and
    // run(0.1) gives 6.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) tree.frame(1.0 / 60.0);
  }

  test_support::TempDir dir;
  engine::Resources resources{dir.path()};
  engine::NullAudio audio;
  engine::Os os;
  uint64_t msec = 100000;
  game::GameOptions options;
  std::unique_ptr<VoiceOver> voice;
  // Declared after voice and options so that it is destroyed before them: it owns the bar, which
  // was built on both.
  engine::SceneTree tree;
  CaptionBar* bar = nullptr;
};

}  // namespace

TEST_F(CaptionBarTest, TheWordsStayUpForTheClipAndAMomentMoreButLongEnoughToRead) {
  EXPECT_DOUBLE_EQ(CaptionBar::shown_for(0.4), CaptionBar::MIN_SECONDS);
  EXPECT_DOUBLE_EQ(CaptionBar::shown_for(2.0), 2.0 + CaptionBar::HOLD_SECONDS);
  // clip length -> seconds the words are up; one clip of each length, as a clip's length
  // is read once, with the clip
  const std::pair<double, double> cases[] = {{0.4, 1.5}, {1.0, 1.5}, {2.0, 2.5}, {3.2, 3.7}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string line = "line_" + std::to_string(i);
    dir.write("audio/voice/" + line + "/" + line + ".ogg", "clip");
    dir.write("audio/voice/" + line + "/" + line + ".txt", "Line " + std::to_string(i));
  }
  // The voice was built in the fixture before these files existed, so it must index the folder
  // again.
  voice->reload_index();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto [length, shown] = cases[i];
    SCOPED_TRACE(length);
    const std::string words = "Line " + std::to_string(i);
    speak(("line_" + std::to_string(i)).c_str(), length);
    EXPECT_EQ(bar->shown_text(), words);
    // Stops 3 frames short of the end, and the 6 frames further down cross it: for 1.5 s that is
    // 87 and then 93 frames around the 90th.
    run(shown - 0.05);
    EXPECT_EQ(bar->shown_text(), words);
    run(0.1);
    EXPECT_EQ(bar->shown_text(), "");
  }
}

TEST_F(CaptionBarTest, APausedLineKeepsItsWordsUntilItGoesOn) {
  speak("hit", 1.0);
  run(1.0);
  tree.set_paused(true);
  run(5.0);
  EXPECT_EQ(bar->shown_text(), "Got you!");
  tree.set_paused(false);
  // With 60 frames run before the pause this makes 87 of the 90 that a 1.0 s clip gets; the 5 s
  // spent paused must not count.
  run(0.45);
  EXPECT_EQ(bar->shown_text(), "Got you!");
  run(0.1);
  EXPECT_EQ(bar->shown_text(), "");
}

TEST_F(CaptionBarTest, NothingShowsWithCaptionsOffOrWithoutACaptionFile) {
  options.captions = false;
  speak("hit", 2.0);
  EXPECT_EQ(bar->shown_text(), "");
  options.captions = true;
  speak("round_start", 2.0);
  EXPECT_EQ(bar->shown_text(), "");
  // Switched off while a line is up: the words go at once.
  speak("hit", 2.0);
  EXPECT_EQ(bar->shown_text(), "Got you!");
  options.captions = false;
  run(1.0 / 60.0);
  EXPECT_EQ(bar->shown_text(), "");
}

TEST_F(CaptionBarTest, ACaptionThatCannotBeReadIsSaidOnceAndTheLinePlaysWithoutIt) {
  dir.write("audio/voice/near_miss/whoa.ogg", "clip");
  // A folder under the caption's name exists but cannot be read as text, which makes the read fail
  // on each platform alike.
  std::filesystem::create_directories(dir.path() / "audio/voice/near_miss/whoa.txt");
  voice->reload_index();
  testing::internal::CaptureStderr();
  speak("near_miss", 1.0);
  speak("near_miss", 1.0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bar->shown_text(), "");
  EXPECT_EQ(audio.plays.size(), 2u);
  EXPECT_NE(said.find("whoa.txt"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(CaptionPath, TheTextFileBesideTheClip) {
  EXPECT_EQ(VoiceOver::caption_path("assets/audio/voice/hit/got_you.ogg"),
            "assets/audio/voice/hit/got_you.txt");
  // The dot in v1.2 belongs to a folder, so cutting at the path's last dot would wrongly give
  // v1.txt.
  EXPECT_EQ(VoiceOver::caption_path("assets/audio/voice/v1.2/line"),
            "assets/audio/voice/v1.2/line.txt");
}
