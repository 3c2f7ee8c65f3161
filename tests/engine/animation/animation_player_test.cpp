/*
 * Checks animation from the sampling of single tracks up to a player moving a node. The first
 * tests call the static functions of Animation and AnimationPlayer directly, with times and keys
 * whose results can be worked out by hand. The player tests share Rig, a small scene whose tree is
 * stepped by hand with frame(), so the time that passes is exact. Most of the clips come from
 * slide_clip, which makes x equal to twice the time in seconds.
 */
#include "engine/animation/animation_player.hpp"

#include <gtest/gtest.h>

#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"

using engine::Animation;
using engine::AnimationPlayer;
using engine::AnimationTrack;
using engine::TrackType;

namespace {

// A clip of one second that moves "Bone" from x = 0 to x = 2 and turns it half a turn.
std::shared_ptr<Animation> slide_clip(bool loop) {
  auto clip = std::make_shared<Animation>();
  clip->length = 1.0;
  clip->loop = loop;
  AnimationTrack position{"Bone", TrackType::POSITION, {0.0, 1.0}, {{0, 0, 0}, {2, 0, 0}}, {}};
  // Slightly less than half a turn, because at exactly half a turn both ways round are equally
  // long and rounding would pick the direction.
  const glm::quat turned = glm::angleAxis(glm::pi<float>() * 0.999f, glm::vec3(0, 1, 0));
  // glm's quaternion constructor takes w first, so this key is the identity.
  AnimationTrack rotation{"Bone", TrackType::ROTATION, {0.0, 1.0}, {}, {glm::quat(1, 0, 0, 0), turned}};
  clip->tracks = {position, rotation};
  return clip;
}

// The tree owns the nodes, and the three pointers only borrow them. Bone sits below Hips while the
// tracks name just "Bone", so the player has to find it deeper in the model.
struct Rig {
  Rig() {
    root = tree.set_current_scene(std::make_unique<engine::Node3D>("Model"));
    bone = root->emplace_child<engine::Node3D>("Hips")->emplace_child<engine::Node3D>("Bone");
    player = root->emplace_child<AnimationPlayer>();
  }
  // Takes the scene down while the tree and the other members still exist.
  ~Rig() { tree.set_current_scene(nullptr); }
  engine::SceneTree tree;
  engine::Node* root;
  engine::Node3D* bone;
  AnimationPlayer* player;
};

}  // namespace

TEST(AnimationTest, PositionsInterpolateLinearlyAndHoldPastTheEnds) {
  const auto clip = slide_clip(false);
  const AnimationTrack& t = clip->tracks[0];
  EXPECT_FLOAT_EQ(Animation::sample_vector(t, 0.25).x, 0.5f);
  // Times before the first key and after the last take the value of the nearest key.
  EXPECT_FLOAT_EQ(Animation::sample_vector(t, -1.0).x, 0.0f);
  EXPECT_FLOAT_EQ(Animation::sample_vector(t, 5.0).x, 2.0f);
}

TEST(AnimationTest, RotationsTakeTheShortArcHalfWay) {
  const glm::quat half = Animation::sample_rotation(slide_clip(false)->tracks[1], 0.5);
  // Half of 0.999 pi is 0.4995 pi.
  EXPECT_NEAR(glm::angle(half), glm::pi<float>() * 0.4995f, 1e-3f);
  EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
}

// Keys as model files may hold them: the same turn written with either sign (their dot product
// negative), and keys not of unit length. Every sample is the unit rotation on the short arc.
TEST(AnimationTest, RotationSamplesAreUnitAndTakeTheShortArcWhateverTheKeys) {
  const glm::vec3 up(0, 1, 0);
  const glm::quat a = glm::angleAxis(glm::radians(10.0f), up);
  // The dot product with a is -cos(10 degrees), about -0.98, so an interpolation that skipped the
  // sign flip would go the long way round.
  const glm::quat b = -glm::angleAxis(glm::radians(30.0f), up);  // 30 degrees, written negated
  struct Case {
    const char* what;
    glm::quat from, to;
    double time;
    float degrees;  // the angle of the turn the sample should be
  };
  // Expected angles run from 10 to 30 degrees in proportion to time: at 0.9 that is 10 + 0.9 * 20
  // = 28.
  const Case cases[] = {
      {"negated pair, half way", a, b, 0.5, 20.0f},
      {"negated pair, a quarter", a, b, 0.25, 15.0f},
      {"keys of length 3, half way", a * 3.0f, glm::angleAxis(glm::radians(30.0f), up) * 3.0f, 0.5, 20.0f},
      {"a key of length 0.5, on the key", a * 0.5f, b, 0.0, 10.0f},
      {"negated keys of length 2, near the end", a * 2.0f, b * 2.0f, 0.9, 28.0f},
  };
  for (const Case& c : cases) {
    const AnimationTrack track{"Bone", TrackType::ROTATION, {0.0, 1.0}, {}, {c.from, c.to}};
    const glm::quat q = Animation::sample_rotation(track, c.time);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << c.what;
    // The angle between the sample and the expected turn, sign-free as rotations are.
    const glm::quat expected = glm::angleAxis(glm::radians(c.degrees), up);
    // A quaternion and its negative are the same turn, hence the absolute value. Half way along
    // the long arc the turn would be 200 degrees and the product near 0. The tolerance allows an
    // error of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-4f) << c.what;
  }
}

TEST(AnimationTest, TracksAreFoundByPartOfTheirPathAndType) {
  auto clip = slide_clip(false);
  clip->tracks.push_back({"mixamorig1_Hips", TrackType::POSITION, {0.0}, {{0, 1, 0}}, {}});
  // The clip already holds two tracks, so the added one has index 2. Part of its name is enough to
  // find it, but the type must match as well.
  EXPECT_EQ(clip->find_track("Hips", TrackType::POSITION), 2);
  EXPECT_EQ(clip->find_track("Bone", TrackType::ROTATION), 1);
  EXPECT_EQ(clip->find_track("Bone", TrackType::SCALE), -1);
  EXPECT_EQ(clip->find_track("Spine", TrackType::POSITION), -1);
}

TEST(AnimationTest, TimeWrapsInALoopAndStopsAtTheEndOtherwise) {
  struct Case {
    double position, delta, length;
    bool loop;
    double expected;
  };
  // In a loop 1.1 wraps to 0.1 and -0.2 comes back from the end as 0.8, which a plain remainder
  // would leave negative. Without a loop 1.1 stops at 1.0. A length of zero gives 0 instead of a
  // division by zero.
  for (const Case& c : {Case{0.9, 0.2, 1.0, true, 0.1}, Case{0.9, 0.2, 1.0, false, 1.0},
                        Case{0.1, -0.3, 1.0, true, 0.8}, Case{0.5, 0.2, 0.0, true, 0.0}})
    EXPECT_NEAR(AnimationPlayer::advance(c.position, c.delta, c.length, c.loop), c.expected, 1e-9)
        << c.position << " + " << c.delta;
}

TEST(AnimationLibraryTest, ClipsKeepTheirOrderThroughRenamesAndRemovals) {
  engine::AnimationLibrary lib;
  lib.add_animation("mixamo_com", slide_clip(true));
  lib.add_animation("Take 001", slide_clip(false));
  lib.add_animation("walk", slide_clip(true));
  EXPECT_TRUE(lib.rename_animation("mixamo_com", "idle"));
  // A name already in use is refused, so no clip is overwritten.
  EXPECT_FALSE(lib.rename_animation("walk", "idle"));
  EXPECT_FALSE(lib.rename_animation("missing", "other"));
  lib.remove_animation("Take 001");
  // The renamed clip keeps the first place, and the removal closes the gap behind it.
  EXPECT_EQ(lib.animation_names(), (std::vector<std::string>{"idle", "walk"}));
}

TEST(AnimationPlayerTest, PlayAppliesThePoseAtOnceAndAdvancesEachFrame) {
  Rig rig;
  rig.player->library().add_animation("slide", slide_clip(false));
  rig.player->play("slide");
  EXPECT_FLOAT_EQ(rig.bone->position.x, 0.0f);
  rig.tree.frame(0.25);
  EXPECT_NEAR(rig.bone->position.x, 0.5f, 1e-5f);
  rig.tree.frame(2.0);
  EXPECT_NEAR(rig.bone->position.x, 2.0f, 1e-5f);
  // A clip that does not loop still counts as playing after its end, so is_playing() cannot tell
  // that it has finished.
  EXPECT_TRUE(rig.player->is_playing());
}

TEST(AnimationPlayerTest, PlayingTheCurrentClipAgainContinuesIt) {
  Rig rig;
  rig.player->library().add_animation("slide", slide_clip(true));
  rig.player->library().add_animation("other", slide_clip(true));
  rig.player->play("slide");
  rig.tree.frame(0.5);
  rig.player->play("slide");
  EXPECT_NEAR(rig.player->current_position(), 0.5, 1e-9);
  rig.player->play("other");
  EXPECT_EQ(rig.player->current_position(), 0.0);
  // An unknown name leaves the current clip in place.
  rig.player->play("unknown");
  EXPECT_EQ(rig.player->current_animation(), "other");
}

TEST(AnimationPlayerTest, SeekShowsThePoseNowAndStopKeepsIt) {
  Rig rig;
  rig.player->library().add_animation("slide", slide_clip(false));
  rig.player->play("slide");
  rig.player->seek(0.5);
  // No frame runs between the seek and this check, so the seek itself must have posed the bone.
  EXPECT_NEAR(rig.bone->position.x, 1.0f, 1e-5f);
  rig.player->stop();
  rig.tree.frame(0.25);
  EXPECT_FALSE(rig.player->is_playing());
  EXPECT_NEAR(rig.bone->position.x, 1.0f, 1e-5f);
}

TEST(AnimationPlayerTest, ABoneTakenAwayWhilePlayingIsLeftOut) {
  Rig rig;
  rig.player->library().add_animation("slide", slide_clip(true));
  rig.player->play("slide");
  // From here on rig.bone dangles, so the check below reads the player, whose time must go on
  // without the bone.
  rig.bone->parent()->remove_child(rig.bone);  // destroyed at once
  rig.tree.frame(0.25);
  EXPECT_NEAR(rig.player->current_position(), 0.25, 1e-9);
}
