/*
 * Runs the SDL audio backend against generated silent wave files: loading clips as whole sounds or
 * as streams, playing them through players, pausing, and using what is left once the backend is
 * gone. The fixture opens the backend on SDL's dummy driver and owns a temporary directory; its
 * tests write waves there, load them and hand the clips to players made by the same backend. The
 * last test stands outside the fixture because it needs the opening to fail.
 */
#include "engine/audio/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/temp_dir.hpp"

using namespace engine;

namespace {

// A mono 16-bit PCM wave file of the given number of silent samples.
std::string wave_bytes(uint32_t samples) {
  // Copies the value's bytes in host order. RIFF fields are little-endian, so the header comes out
  // right only on a little-endian machine.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t data = samples * 2;
  // 36 counts what follows the size field apart from the samples: 4 for "WAVE", 24 for the fmt
  // chunk, 8 for the data header. For 22050 samples, data is 44100 and the size field 44136.
  return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
         u32(44100) + u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// The machine may have no sound card: the dummy driver stands in for one.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before open(), since SDL reads the variable when its audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = SdlAudio::open();
    ASSERT_NE(audio, nullptr);
  }
  test_support::TempDir dir;
  // Declared after dir, so it is destroyed before the directory its clips were loaded from.
  std::unique_ptr<SdlAudio> audio;
};

}  // namespace

TEST_F(SdlAudioTest, LoadsWaveClipsAndRefusesOtherFiles) {
  const auto wav = dir.write("a.wav", wave_bytes(22050));
  const auto text = dir.write("b.ogg", "not a sound");
  auto clip = audio->load_clip(wav);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path(), wav.string());
  EXPECT_EQ(clip->kind(), ClipKind::SOUND);
  // 22050 samples at 22050 a second, whatever rate and channels the device converts them to.
  EXPECT_NEAR(clip->length(), 1.0, 0.01);
  testing::internal::CaptureStderr();
  EXPECT_EQ(audio->load_clip(text), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("b.ogg"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  testing::internal::CaptureStderr();
  // A missing file also gives null but prints nothing, unlike a file that is there and cannot be
  // decoded.
  EXPECT_EQ(audio->load_clip(dir.path() / "missing.wav"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  auto stream = audio->load_clip(wav, ClipKind::STREAM);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->kind(), ClipKind::STREAM);
}

TEST_F(SdlAudioTest, PlayersPlayStopAndPauseWithoutAnEndEvent) {
  // Thirty seconds of sound cannot run out during the test, so an end event could come only from
  // stopping or pausing.
  auto clip = audio->load_clip(dir.write("long.wav", wave_bytes(22050 * 30)));
  auto track = audio->load_clip(dir.path() / "long.wav", ClipKind::STREAM);
  auto voice = audio->create_player();
  auto music = audio->create_player();
  int ended = 0;
  voice->finished.connect([&] { ++ended; });
  music->finished.connect([&] { ++ended; });
  voice->play(clip);
  music->play(track);
  audio->play_oneshot(clip);
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(music->is_playing());
  audio->set_paused(true);
  // An update during the pause must not take the silent players for finished ones.
  audio->update();
  EXPECT_TRUE(audio->paused());
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(music->is_playing());
  audio->set_paused(false);
  voice->stop();
  music->stop();
  audio->update();
  EXPECT_FALSE(voice->is_playing());
  EXPECT_FALSE(music->is_playing());
  EXPECT_EQ(ended, 0);
}

TEST_F(SdlAudioTest, ClipsAndPlayersMayOutliveTheBackend) {
  auto clip = audio->load_clip(dir.write("a.wav", wave_bytes(22050)));
  auto player = audio->create_player();
  player->play(clip);
  // The player still counts as playing after the backend is destroyed, until it is stopped itself.
  audio.reset();
  EXPECT_TRUE(player->is_playing());
  player->stop();
  EXPECT_FALSE(player->is_playing());
  player.reset();
  clip.reset();
}

TEST_F(SdlAudioTest, TakingOverTheStreamStopsTheOtherPlayerWithoutAnEnd) {
  auto track = audio->load_clip(dir.write("long.wav", wave_bytes(22050 * 30)), ClipKind::STREAM);
  auto first = audio->create_player();
  auto second = audio->create_player();
  int ended = 0;
  first->finished.connect([&] { ++ended; });
  first->play(track);
  second->play(track);
  audio->update();
  EXPECT_FALSE(first->is_playing());
  EXPECT_TRUE(second->is_playing());
  EXPECT_EQ(ended, 0);
}

TEST(SdlAudioWithoutADevice, SaysInOneLineThatSoundIsOffAndNothingElse) {
  // ALSA with no card prints eight lines of its own when it is asked for a device.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "/nonexistent-card", 1);
  testing::internal::CaptureStderr();
  const std::unique_ptr<SdlAudio> audio = SdlAudio::open();
  const std::string said = testing::internal::GetCapturedStderr();
  // Unset before the skip below, so that neither way out leaves it behind for later tests.
  unsetenv("AUDIODEV");
  if (audio) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_NE(said.find("sound is off"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}
