/*
 * Checks how an audio backend is tied to the scene tree, how one is chosen, and how clips are
 * cached. NullAudio stands in for a device: finish_all ends the sounds by hand, and the next tree
 * frame must deliver the event. Paths given to the cache begin with "assets/" and reach the
 * backend under the root of Resources.
 */
#include "engine/audio/audio_backend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/null_audio.hpp"
#include "engine/audio/sdl_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resources.hpp"

using namespace engine;

TEST(AttachAudio, FollowsTheFramesAndThePause) {
  NullAudio audio;
  SceneTree tree;
  attach_audio(tree, audio);
  EXPECT_EQ(tree.find<AudioBackend>(), &audio);
  auto player = audio.create_player();
  int ended = 0;
  player->finished.connect([&] { ++ended; });
  player->play(audio.load_clip("a.wav"));

  tree.set_paused(true);
  tree.frame(1.0 / 60);
  EXPECT_TRUE(audio.paused());
  // Paused sounds are not ended by this, so the frame after it reports nothing.
  audio.finish_all();
  tree.frame(1.0 / 60);
  EXPECT_EQ(ended, 0);

  tree.set_paused(false);
  tree.frame(1.0 / 60);
  EXPECT_FALSE(audio.paused());
  audio.finish_all();
  tree.frame(1.0 / 60);
  EXPECT_EQ(ended, 1);
  // The pump outlives scene changes: it sits beside the scene under the root.
  tree.set_current_scene(std::make_unique<Node>("Scene"), "scene");
  tree.set_current_scene(std::make_unique<Node>("Other"), "other");
  EXPECT_NE(tree.root().get_node("AudioPump"), nullptr);
}

TEST(AudioBackendChoice, HeadlessOrNoDeviceIsSilentElseTheMixer) {
  // The dummy driver lets SDL open a device on a machine without sound; the last argument
  // overwrites a value already set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(dynamic_cast<NullAudio*>(create_audio_backend(true).get()), nullptr);
  EXPECT_NE(dynamic_cast<SdlAudio*>(create_audio_backend(false).get()), nullptr);
  // A machine without a sound card.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_NE(dynamic_cast<NullAudio*>(create_audio_backend(false).get()), nullptr);
}

TEST(LoadCachedClip, LoadsEachPathOnceAndKeepsFailures) {
  NullAudio audio;
  Resources resources("/game/assets");
  // The refusal names the resolved path, since that is what the backend is asked to load.
  audio.refuse("/game/assets/audio/sfx/x/bad.wav");
  auto clip = load_cached_clip(resources, audio, "assets/audio/sfx/x/a.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path(), "/game/assets/audio/sfx/x/a.wav");
  EXPECT_EQ(load_cached_clip(resources, audio, "assets/audio/sfx/x/a.wav"), clip);
  EXPECT_EQ(load_cached_clip(resources, audio, "assets/audio/sfx/x/bad.wav"), nullptr);
  EXPECT_EQ(load_cached_clip(resources, audio, "assets/audio/sfx/x/bad.wav"), nullptr);
  // Five requests have been reduced to two loads, one for each path: the failure is remembered
  // like the success and not tried again.
  EXPECT_EQ(audio.loads, 2);
  auto track =
      load_cached_clip(resources, audio, "assets/audio/music/theme/t.ogg", ClipKind::STREAM);
  EXPECT_EQ(track->kind(), ClipKind::STREAM);
}
