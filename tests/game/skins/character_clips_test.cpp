/*
 * Checks how a model's animation clips are matched to the names the game plays, and how a player
 * is set up with them. The matching tests pass plain lists of names; the set-up tests build a
 * small rig with clips made in code and then look at the player's library and at the node it
 * moves. Set-up works on copies, so the model's own clips stay as they were.
 */
#include "game/skins/character_clips.hpp"

#include <gtest/gtest.h>

#include "engine/animation/animation_player.hpp"
#include "engine/core/node3d.hpp"

using game::CharacterClips;
using Map = std::map<std::string, std::string>;
using Wrapper = std::vector<std::pair<std::string, std::string>>;

TEST(CharacterClipsTest, ClipsAreFoundByTheGamesNamesThenByCommonOnesLetterCaseAside) {
  struct Case {
    std::vector<std::string> clips;
    Map expected;
  };
  // The second case lists Run before Walk, yet Walk is taken, so the order of preference decides
  // and not the order in the model. In the third, the game's own name beats RUN; in the fourth,
  // run serves because nothing better is there. Idle2 matches nothing, since a name must fit as a
  // whole. A name without a clip is left out of the map.
  const Case cases[] = {
      {{"idle", "walk_forward", "walk_backward", "jump", "duck", "die"},
       {{"idle", "idle"},
        {"walk_forward", "walk_forward"},
        {"walk_backward", "walk_backward"},
        {"jump", "jump"},
        {"duck", "duck"},
        {"die", "die"}}},
      {{"Death", "Crouch", "Run", "Walk", "Jump", "Idle"},
       {{"idle", "Idle"},
        {"walk_forward", "Walk"},
        {"jump", "Jump"},
        {"duck", "Crouch"},
        {"die", "Death"}}},
      {{"RUN", "IDLE", "Walk_Forward"}, {{"idle", "IDLE"}, {"walk_forward", "Walk_Forward"}}},
      {{"run", "Wave"}, {{"walk_forward", "run"}}},
      {{"Wave", "Dance", "Idle2"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CharacterClips::map_clips(c.clips, {}), c.expected) << c.clips.size();
}

TEST(CharacterClipsTest, AWrappersNamesComeFirstWhereTheModelHoldsThem) {
  const std::vector<std::string> clips{"idle", "Rest", "Walk", "Stroll", "Jump"};
  // Rest is taken although a clip called idle exists. The wrapper's Missing is not in the model
  // and no other clip fits die, so die is absent; jump, which the wrapper does not mention, is
  // found the usual way.
  EXPECT_EQ(CharacterClips::map_clips(
                clips, {{"idle", "Rest"}, {"walk_forward", "Stroll"}, {"die", "Missing"}}),
            (Map{{"idle", "Rest"}, {"walk_forward", "Stroll"}, {"jump", "Jump"}}));
  // The last line for a name counts.
  EXPECT_EQ(CharacterClips::map_clips(clips, {{"jump", "Walk"}, {"jump", "Stroll"}}).at("jump"),
            "Stroll");
}

namespace {

// A clip moving the node "Hips" through the positions, evenly over its length, turning it
// about y by a radian a key.
std::shared_ptr<engine::Animation> clip_of(std::vector<glm::vec3> positions, double length) {
  auto clip = std::make_shared<engine::Animation>();
  clip->length = length;
  // Room for both tracks is made first, because move is a reference into the vector and a
  // reallocation at the second emplace_back would leave it dangling.
  clip->tracks.reserve(2);
  engine::AnimationTrack& move = clip->tracks.emplace_back();
  move.path = "Hips";
  move.type = engine::TrackType::POSITION;
  engine::AnimationTrack& turn = clip->tracks.emplace_back();
  turn.path = "Hips";
  turn.type = engine::TrackType::ROTATION;
  for (size_t i = 0; i < positions.size(); ++i) {
    // Needs at least two positions, as one would divide zero by zero. Three positions over 1.0
    // second fall at 0, 0.5 and 1.0.
    const double t = length * static_cast<double>(i) / static_cast<double>(positions.size() - 1);
    move.times.push_back(t);
    move.vectors.push_back(positions[i]);
    turn.times.push_back(t);
    turn.rotations.push_back(glm::angleAxis(static_cast<float>(i), glm::vec3(0, 1, 0)));
  }
  return clip;
}

// A model with one node to move and a player beside it. The root owns both children and must be
// declared first, since the two pointers are set from it.
struct Rig {
  engine::Node3D root{"Model"};
  engine::Node3D* hips = root.emplace_child<engine::Node3D>("Hips");
  engine::AnimationPlayer* player = root.emplace_child<engine::AnimationPlayer>();
  std::vector<std::string> names() const {
    auto n = player->animation_names();
    // Sorted so that the tests do not depend on the order in which the library gives its names.
    std::sort(n.begin(), n.end());
    return n;
  }
};

}  // namespace

TEST(CharacterClipsTest, SetUpGivesTheGamesClipsWithLevelWalksAndAWalkBackward) {
  Rig rig;
  // The walk drifts 1.0 along z and rises to 1.1 at its middle key; set-up must remove the drift
  // and keep the rise.
  const auto walk = clip_of({{0, 1, 0}, {0, 1.1f, 0.5f}, {0, 1, 1}}, 1.0);
  const auto jump = clip_of({{0, 1, 0}, {0, 1.5f, 0}}, 0.5);
  rig.player->library().add_animation("Idle", clip_of({{0, 1, 0}, {0, 1, 0}}, 2.0));
  rig.player->library().add_animation("Walk", walk);
  rig.player->library().add_animation("Jump", jump);
  ASSERT_TRUE(CharacterClips::set_up(*rig.player, {}));
  // Three clips become four, as Walk gives both directions, and the model's own names are gone
  // from the library.
  EXPECT_EQ(rig.names(),
            (std::vector<std::string>{"idle", "jump", "walk_backward", "walk_forward"}));
  EXPECT_EQ(rig.player->current_animation(), "idle");

  const auto forward = rig.player->get_animation("walk_forward");
  // Compared below with the forward clip read at 1.0 - t: at 0.25 it must show the turn forward
  // has at 0.75.
  const auto backward = rig.player->get_animation("walk_backward");
  ASSERT_TRUE(forward && backward);
  EXPECT_TRUE(forward->loop && backward->loop && rig.player->get_animation("idle")->loop);
  EXPECT_FALSE(rig.player->get_animation("jump")->loop);
  // On the spot, the bob kept; the model's own clip untouched.
  EXPECT_NEAR(forward->tracks[0].vectors.back().z, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(forward->tracks[0].vectors[1].y, 1.1f);
  // The test still holds the clip it handed over, which shows that levelling and looping were
  // applied to a copy.
  EXPECT_FLOAT_EQ(walk->tracks[0].vectors.back().z, 1.0f);
  EXPECT_FALSE(walk->loop);
  // Backward is forward from its end: the turn of the last key comes first.
  for (double t : {0.0, 0.25, 0.8})
    EXPECT_NEAR(glm::angle(engine::Animation::sample_rotation(backward->tracks[1], t)),
                glm::angle(engine::Animation::sample_rotation(forward->tracks[1], 1.0 - t)), 1e-4f)
        << t;

  // The clip plays on the rig.
  rig.player->play("jump");
  EXPECT_FLOAT_EQ(rig.hips->position.y, 1.0f);
  // 0.5 is the jump's full length, so the last key's height of 1.5 is reached.
  rig.player->seek(0.5);
  EXPECT_FLOAT_EQ(rig.hips->position.y, 1.5f);
}

TEST(CharacterClipsTest, WithoutAnIdleTheFirstClipsFirstFrameIsHeldAndWithoutAnyNothingChanges) {
  Rig rig;
  // Run can serve as the forward walk, but nothing fits idle.
  rig.player->library().add_animation("Run", clip_of({{0, 0.5f, 0}, {0, 2, 0}}, 1.0));
  ASSERT_TRUE(CharacterClips::set_up(*rig.player, {}));
  const auto idle = rig.player->get_animation("idle");
  ASSERT_TRUE(idle);
  // The clip rises from 0.5 to 2, so still finding 0.5 at this time shows that the idle holds one
  // frame.
  rig.player->seek(0.7);
  EXPECT_FLOAT_EQ(rig.hips->position.y, 0.5f);

  Rig other;
  other.player->library().add_animation("Wave", clip_of({{0, 0, 0}, {0, 1, 0}}, 1.0));
  // Wave fits none of the names, so set-up reports false and leaves the library as it was.
  EXPECT_FALSE(CharacterClips::set_up(*other.player, {}));
  EXPECT_EQ(other.names(), std::vector<std::string>{"Wave"});
}
