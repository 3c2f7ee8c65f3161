/*
 * Plays short effects through a fake audio rig with a clock that the tests move by hand. A request
 * names a category, one of its clips is picked and started as a one-shot, and the rig records path
 * and stereo gains for each start. The tests cover the cooldown, overlapping, clip reuse, failed
 * loads and the panning of placed effects relative to the current camera.
 */
#include "game/audio/sound_effects.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/render/camera_3d.hpp"
#include "support/audio_rig.hpp"

using game::SoundEffects;

namespace {

class SoundEffectsTest : public ::testing::Test {
 protected:
  // The categories hold two, three and one clips, so both the no-repeat rule and its single-clip
  // exception can be tested.
  void SetUp() override {
    rig.add_category(SoundEffects::SFX_ROOT, "wall_hit", {"thud1.wav", "thud2.wav"});
    rig.add_category(SoundEffects::SFX_ROOT, "ball_hit",
                     {"clack1.wav", "clack2.wav", "clack3.wav"});
    rig.add_category(SoundEffects::SFX_ROOT, "throw", {"whoosh.ogg"});
  }
  size_t sounded() const { return rig.audio.oneshot_plays.size(); }

  test_support::AudioRig rig;
};

}  // namespace

TEST_F(SoundEffectsTest, WallHitHasAShortCooldown) {
  SoundEffects sfx(rig.resources, rig.audio, rig.os, false);
  sfx.play("wall_hit");
  rig.advance(0.02);
  sfx.play("wall_hit");
  EXPECT_EQ(sounded(), 1u);
  // Measured from the one that sounded, not the one refused.
  rig.advance(0.03);
  sfx.play("wall_hit");
  EXPECT_EQ(sounded(), 2u);
  rig.advance(0.06);
  sfx.play("wall_hit");
  EXPECT_EQ(sounded(), 3u);
}

TEST_F(SoundEffectsTest, OtherEffectsOverlapFreelyWithoutImmediateRepeats) {
  SoundEffects sfx(rig.resources, rig.audio, rig.os, false);
  // The clock does not move between these calls, so a cooldown on this category would swallow all
  // but the first.
  for (int i = 0; i < 6; ++i) sfx.play("ball_hit");
  sfx.play("throw");
  sfx.play("throw");
  ASSERT_EQ(sounded(), 8u);
  EXPECT_EQ(rig.audio.active_oneshots(), 8u);
  // Stops before index 6: the throw category has a single clip and has to repeat it.
  for (size_t i = 1; i < 6; ++i)
    EXPECT_NE(rig.audio.oneshot_plays[i], rig.audio.oneshot_plays[i - 1]);
  EXPECT_EQ(rig.audio.oneshot_plays[6], "/no/such/assets/audio/sfx/throw/whoosh.ogg");
  EXPECT_EQ(rig.audio.oneshot_plays[7], rig.audio.oneshot_plays[6]);
  // Eight plays need only four loads, three for the ball_hit clips and one for the whoosh.
  EXPECT_EQ(rig.audio.loads, 4);
  // Each one-shot player goes away when its clip ends.
  rig.audio.finish_all();
  rig.audio.update();
  EXPECT_EQ(rig.audio.active_oneshots(), 0u);
}

TEST_F(SoundEffectsTest, MissingCategoriesAndUnloadableClipsPlayNothing) {
  rig.audio.refuse("/no/such/assets/audio/sfx/throw/whoosh.ogg");
  SoundEffects sfx(rig.resources, rig.audio, rig.os, false);
  sfx.play("door_crack");
  sfx.play("throw");
  sfx.play("throw");
  EXPECT_EQ(sounded(), 0u);
  // The failed load is remembered, not retried.
  EXPECT_EQ(rig.audio.loads, 1);
}

TEST_F(SoundEffectsTest, HeadlessSwitchesItOff) {
  SoundEffects sfx(rig.resources, rig.audio, rig.os, true);
  EXPECT_FALSE(sfx.enabled);
  sfx.play("throw");
  EXPECT_TRUE(sfx.index().empty());
  EXPECT_EQ(sounded(), 0u);
}

TEST_F(SoundEffectsTest, APlacedEffectIsHeardFromItsPlaceRelativeToTheCurrentCamera) {
  SoundEffects sfx(rig.resources, rig.audio, rig.os, false);
  engine::SceneTree tree;
  // The scene has to be in place first, since the ball and the cameras are added beneath it and
  // the current camera is looked up through the tree.
  tree.set_current_scene(std::make_unique<engine::Node>("Scene"));
  auto* source = tree.current_scene()->emplace_child<engine::Node3D>("Ball");
  source->position = {-1.5f, 0.0f, 0.0f};
  // Reads the gains of the latest one-shot, so it is only meaningful after a play call.
  auto gains = [&] { return rig.audio.oneshot_gains.back(); };

  // No camera to hear it from: centred.
  sfx.play_at("throw", *source);
  EXPECT_EQ(gains(), (engine::StereoGains{1.0f, 1.0f}));
  auto* camera = tree.current_scene()->emplace_child<engine::Camera3D>();
  sfx.play_at("throw", *source);
  // The ball lies 1.5 to the left: the near ear keeps full gain and only the far one is lowered.
  EXPECT_EQ(gains().left, 1.0f);
  EXPECT_LT(gains().right, 0.5f);
  // The camera turns round: the same ball is on its right now.
  camera->rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
  sfx.play_at("throw", *source);
  EXPECT_LT(gains().left, 0.5f);
  EXPECT_EQ(gains().right, 1.0f);
  // The camera made current is the ear, not the first one in the tree.
  auto* other = tree.current_scene()->emplace_child<engine::Camera3D>();
  // From here the ball is straight ahead, 1.5 along -z with no sideways offset, so both ears get
  // full gain. The first camera would still have panned it to the right.
  other->position = {-1.5f, 0.0f, 1.5f};
  other->make_current();
  sfx.play_at("throw", *source);
  EXPECT_EQ(gains(), (engine::StereoGains{1.0f, 1.0f}));
  // Effects without a place stay centred whatever the camera.
  sfx.play("ball_hit");
  EXPECT_EQ(gains(), (engine::StereoGains{1.0f, 1.0f}));
  ASSERT_EQ(rig.audio.oneshot_gains.size(), sounded());
}
