/*
 * Checks the silent backend that other tests rely on. Sounds do not end by themselves: finish_all
 * marks them as ended, and a later update sends the finished signals. The counters and the list of
 * plays record what was asked of it.
 */
#include "engine/audio/null_audio.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct NullAudioTest : ::testing::Test {
  std::shared_ptr<AudioClip> clip(const std::string& name) { return audio.load_clip(name); }
  NullAudio audio;
};

}  // namespace

TEST_F(NullAudioTest, EndEventsComeFromUpdateAndNotFromStop) {
  auto player = audio.create_player();
  int ended = 0;
  player->finished.connect([&] { ++ended; });
  player->play(clip("a.wav"));
  EXPECT_TRUE(player->is_playing());
  audio.finish_all();
  EXPECT_FALSE(player->is_playing());
  EXPECT_EQ(ended, 0);
  audio.update();
  // The second update must not send the same event again.
  audio.update();
  EXPECT_EQ(ended, 1);

  player->play(clip("b.wav"));
  player->stop();
  audio.finish_all();
  audio.update();
  // A stopped sound sends no event, so the count stays at 1.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(audio.stops, 1);
  EXPECT_EQ(audio.plays, (std::vector<std::string>{"a.wav", "b.wav"}));
}

TEST_F(NullAudioTest, PausedSoundDoesNotEndAndOneShotsFreeThemselves) {
  auto player = audio.create_player();
  player->play(clip("music.ogg"));
  audio.play_oneshot(clip("tick.wav"));
  audio.play_oneshot(clip("tick.wav"));
  audio.set_paused(true);
  // Repeating the same state is not counted as another pause.
  audio.set_paused(true);
  audio.finish_all();
  audio.update();
  EXPECT_TRUE(player->is_playing());
  EXPECT_EQ(audio.active_oneshots(), 2u);
  audio.set_paused(false);
  audio.finish_all();
  audio.update();
  EXPECT_EQ(audio.active_oneshots(), 0u);
  EXPECT_EQ(audio.pauses, 1);
  EXPECT_EQ(audio.resumes, 1);
}

TEST_F(NullAudioTest, AHandlerMayDestroyAnotherPlayer) {
  auto first = audio.create_player();
  auto second = audio.create_player();
  int second_ended = 0;
  // Both players have ended when update runs, and the first handler destroys the second player.
  // Its waiting event must then be dropped and not sent to a player that is gone.
  first->finished.connect([&] { second.reset(); });
  second->finished.connect([&] { ++second_ended; });
  first->play(clip("a.wav"));
  second->play(clip("b.wav"));
  audio.finish_all();
  audio.update();
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(second_ended, 0);
}
