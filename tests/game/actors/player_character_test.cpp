/*
 * Loads character models into a player and checks the clips they end up with and which clip plays
 * as the body moves. A test names a skin in the shared state and reloads it; the model then hangs
 * as a child under the player's mesh container, with an animation player below it. From there only
 * input actions and the game phase are changed, and frames are run so that the body's state picks
 * the clip. Static helpers for that choice and for levelling the walk clips are checked on plain
 * numbers.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/animation/animation_player.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/player.hpp"
#include "game/skins/character_skins.hpp"
#include "player_world.hpp"
#include "support/temp_dir.hpp"

using game::CharacterSkins;
using game::Player;

namespace {

// A player of the animated character on the floor, as the arena starts one.
struct AnimatedWorld : PlayerWorld {
  // The false argument gives a player without a camera rig, which these tests do not need.
  AnimatedWorld() : PlayerWorld(false) {}
  // The name must be in the state before the reload, which takes the skin from there. Pointers
  // into the former model do not outlive this call.
  void use(const std::string& name) {
    state().character_skin_name = name;
    player->reload_character_skin();
  }
  engine::AnimationPlayer& anim() { return *player->animation_player(); }
  // Looked up afresh on each call, since a reload replaces the whole subtree. The path starts at
  // the mesh container and holds for the mixamo_default skin only.
  engine::Node3D* hips() {
    return player->mesh()->get_node<engine::Node3D>(
        "mixamo_default/mixamo_default/RootNode/Armature/mixamorig1_Hips");
  }
};

// In alphabetical order, because it is compared with the output of sorted_clips.
const std::vector<std::string> SIX{"die", "duck", "idle", "jump", "walk_backward", "walk_forward"};

std::vector<std::string> sorted_clips(const engine::AnimationPlayer& player) {
  auto names = player.animation_names();
  std::sort(names.begin(), names.end());
  return names;
}

// Climbs from the asset folder to the test fixtures beside it. Without DODGEROOM_ASSETS the path
// is relative, so the tests must then run from the folder that holds assets.
std::filesystem::path fixture(const std::string& relative) {
  const char* root = std::getenv("DODGEROOM_ASSETS");
  return std::filesystem::path(root ? root : "assets") / "../tests/fixtures/characters" / relative;
}

// Only for clips that hold a position track for the root bone. The reference points into the clip
// and lives no longer than it does.
const engine::AnimationTrack& hips_track(const engine::Animation& clip) {
  return clip.tracks[clip.find_track(Player::ROOT_BONE_TRACK_NAME, engine::TrackType::POSITION)];
}

}  // namespace

TEST(PlayerCharacter, ClipsAreChosenInPriorityOrder) {
  struct Case {
    bool dead, on_floor;
    float duck, speed;
    bool backward;
    const char* expected;
  };
  // Each of the first rows also meets the conditions of the clips below it, which proves the order
  // die, jump, duck, walk, idle. The last two pin the thresholds: half a duck or a speed of 0.3
  // still shows idle, and the backward flag means nothing at rest.
  const Case cases[] = {
      {true, false, 1.0f, 4.0f, false, "die"},   {false, false, 1.0f, 4.0f, false, "jump"},
      {false, true, 1.0f, 4.0f, false, "duck"},  {false, true, 0.1f, 0.0f, false, "idle"},
      {false, true, 0.0f, 1.0f, false, "walk_forward"},
      {false, true, 0.0f, 1.0f, true, "walk_backward"},
      {false, true, 0.5f, 0.3f, false, "idle"},  {false, true, 0.0f, 0.0f, true, "idle"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Player::pick_animation(c.dead, c.on_floor, c.duck, c.speed, c.backward), c.expected)
        << c.dead << c.on_floor << " duck " << c.duck << " speed " << c.speed;
}

TEST(PlayerCharacter, DriftRemovalLevelsTheWalkAndKeepsTheBob) {
  // The straight line from first to last key is taken off by time: at 0.58 s it stands at 1.67 x
  // 0.58 / 1.17 = 0.828, so 0.87 keeps 0.042.
  const auto level = Player::remove_linear_drift(
      {{0, 0.95f, 0}, {0, 0.95f, 0.87f}, {0, 0.95f, 1.67f}}, {0.0, 0.58, 1.17});
  EXPECT_FLOAT_EQ(level[0].z, 0.0f);
  EXPECT_NEAR(level[1].z, 0.042f, 1e-3f);
  EXPECT_NEAR(level[2].z, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(level[1].y, 0.95f);

  // Height starts and ends at 0.9, so there is no drift in it and the rise to 1.0 in the middle
  // has to survive.
  const auto bob =
      Player::remove_linear_drift({{0, 0.9f, 0}, {0, 1.0f, 0.5f}, {0, 0.9f, 1.0f}}, {0.0, 0.5, 1.0});
  EXPECT_FLOAT_EQ(bob[1].y, 1.0f);
  EXPECT_NEAR(bob[1].z, 0.0f, 1e-6f);

  // One key spans no time, so there is no slope to work out and the key comes back unchanged.
  const std::vector<glm::vec3> single{{1, 2, 3}};
  EXPECT_EQ(Player::remove_linear_drift(single, {0.4}), single);
  // Applied again, nothing changes.
  EXPECT_EQ(Player::remove_linear_drift(level, {0.0, 0.58, 1.17}), level);
}

TEST(PlayerCharacter, TheAnimatedCharacterGetsSixClipsWithLevelWalks) {
  AnimatedWorld world;
  world.use("mixamo_default");
  ASSERT_TRUE(world.player->animation_player());
  EXPECT_EQ(sorted_clips(world.anim()), SIX);
  EXPECT_EQ(world.anim().current_animation(), "idle");
  // The body's velocity does the travelling. A looping walk whose hips ended elsewhere than they
  // began would snap back at each repeat.
  for (const char* walk : {"walk_forward", "walk_backward"}) {
    const auto& keys = hips_track(*world.anim().get_animation(walk)).vectors;
    EXPECT_NEAR(keys.front().x, keys.back().x, 1e-4f) << walk;
    EXPECT_NEAR(keys.front().z, keys.back().z, 1e-4f) << walk;
    EXPECT_TRUE(world.anim().get_animation(walk)->loop) << walk;
  }
  EXPECT_FALSE(world.anim().get_animation("die")->loop);
}

TEST(PlayerCharacter, TheBodysStateDrivesTheClip) {
  AnimatedWorld world;
  world.use("mixamo_default");
  world.frames(2);
  EXPECT_EQ(world.anim().current_animation(), "idle");
  world.tree.input().action_press("move_back");
  world.frames(3);
  EXPECT_EQ(world.anim().current_animation(), "walk_backward");
  world.tree.input().action_release("move_back");
  world.tree.input().action_press("dodge_duck");
  // Read before a frame runs with the duck pressed, so the hips are still at walking height.
  const float standing_hips = world.hips()->position.y;
  world.frames(30);
  EXPECT_EQ(world.anim().current_animation(), "duck");
  EXPECT_LT(world.hips()->position.y, standing_hips - 0.2f);
  world.tree.input().action_release("dodge_duck");
  // Time to stand up again, so that the jump starts from an upright body.
  world.frames(20);
  world.tree.input().action_press("dodge_jump");
  world.frames(3);
  EXPECT_EQ(world.anim().current_animation(), "jump");
  world.tree.input().action_release("dodge_jump");
  world.until_landed();
  // The phase goes back to PLAYING to show that death sticks to the player and does not follow the
  // phase.
  world.state().phase = game::Phase::LOST;
  world.frames(2);
  world.state().phase = game::Phase::PLAYING;
  world.frames(2);
  EXPECT_EQ(world.anim().current_animation(), "die");
  EXPECT_TRUE(world.player->has_died());
}

TEST(PlayerCharacter, EveryShippedCharacterHasTheSixClipsAndAnUnknownOneIsTheDefault) {
  AnimatedWorld world;
  for (const char* name : {"chibi", "robot", "nobody"}) {
    world.use(name);
    ASSERT_TRUE(world.player->animation_player()) << name;
    EXPECT_EQ(sorted_clips(world.anim()), SIX) << name;
    EXPECT_EQ(world.anim().current_animation(), "idle") << name;
  }
  // The loop ended on nobody, which has no model of its own. It gets the default's model and
  // half-turn offset, while the node keeps the name that was asked for.
  EXPECT_FLOAT_EQ(world.player->character_native_offset(), glm::pi<float>());
  ASSERT_EQ(world.player->mesh()->child_count(), 1u);
  EXPECT_EQ(world.player->mesh()->child(0)->name(), "nobody");
  EXPECT_TRUE(world.player->mesh()->get_node<engine::Node3D>("nobody/Armature/Hips"));
  world.use("robot");
  EXPECT_FLOAT_EQ(world.player->character_native_offset(), 0.0f);
}

TEST(PlayerCharacter, ACharacterOfItsOwnClipNamesStandsOnTheFloorAndAnimatesInPlay) {
  // As a player adds one: a folder holding a model with its origin at its feet and clips
  // named Idle, Walk and Jump, with no wrapper.
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "models/characters/feet_first");
  std::filesystem::copy_file(fixture("feet_first/feet_first.glb"),
                             dir.path() / "models/characters/feet_first/feet_first.glb");
  // Declared before the world, so it is destroyed after it; the tree is given only a pointer. The
  // folder in turn outlives both.
  engine::Resources resources(dir.path());
  AnimatedWorld world;
  world.tree.provide<engine::Resources>(&resources);
  world.use("feet_first");
  ASSERT_EQ(world.player->mesh()->child_count(), 1u);
  const engine::Aabb box = CharacterSkins::combined_mesh_aabb(*world.player->mesh()->child(0));
  EXPECT_NEAR(box.position.y, -1.0f, 1e-3f);  // the body's feet, in the container's frame
  EXPECT_NEAR(box.size.y, 2.0f, 1e-3f);
  ASSERT_TRUE(world.player->animation_player());
  // The one Walk clip serves both directions. Nothing stands in for the absent die and duck, so
  // those names are missing from the list.
  EXPECT_EQ(sorted_clips(world.anim()),
            (std::vector<std::string>{"idle", "jump", "walk_backward", "walk_forward"}));

  world.frames(2);
  EXPECT_EQ(world.anim().current_animation(), "idle");
  world.tree.input().action_press("move_forward");
  world.frames(3);
  EXPECT_EQ(world.anim().current_animation(), "walk_forward");
  world.tree.input().action_release("move_forward");
  world.tree.input().action_press("move_back");
  world.frames(3);
  EXPECT_EQ(world.anim().current_animation(), "walk_backward");
  world.tree.input().action_release("move_back");
  world.tree.input().action_press("dodge_jump");
  world.frames(3);
  EXPECT_EQ(world.anim().current_animation(), "jump");
  world.tree.input().action_release("dodge_jump");
  world.until_landed();
  // Without a clip of its own, a duck shows the standing clip.
  world.tree.input().action_press("dodge_duck");
  world.frames(20);
  EXPECT_EQ(world.anim().current_animation(), "idle");
}

TEST(PlayerCharacter, AReloadReplacesTheModelAndLeavesAPlaceholderAlone) {
  AnimatedWorld world;
  world.use("mixamo_default");
  world.use("chibi");
  ASSERT_EQ(world.player->mesh()->child_count(), 1u);
  EXPECT_EQ(world.player->mesh()->child(0)->name(), "chibi");
  ASSERT_TRUE(world.player->animation_player());
  // The animation player belongs to the new model, not to a leftover of the old one.
  EXPECT_EQ(world.player->animation_player()->parent(), world.player->mesh()->child(0));

  // A mesh with geometry of its own takes the container's place. The reload must hang no model
  // under it, and the name it was built with gives way to Mesh.
  world.player->set_mesh(std::make_unique<engine::MeshInstance3D>(
      "Capsule", engine::Mesh::cylinder(0.4f, 0.4f, 2.0f)));
  world.use("robot");
  EXPECT_EQ(world.player->mesh()->child_count(), 0u);
  EXPECT_EQ(world.player->mesh()->name(), "Mesh");
}
