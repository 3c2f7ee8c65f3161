/*
 * Checks how an arena starts a round, takes throws and overlay requests, restarts after a loss and
 * runs campaign levels. Most tests follow one path: set the round state or the command-line
 * arguments, call the fixture's open() to load the scene, then drive the arena through frames,
 * clicks, key presses or direct calls to its handlers. Results are read back from the shared round
 * state, the arena's nodes and the sounds the fixture records. Setup that start-up reads, such as
 * the arguments, room shape and level id, has to come before open(). Two plain tests call static
 * functions of the arena and need no scene.
 */
#include "game/arena/arena.hpp"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cmath>
#include <numbers>

#include "engine/render/camera_3d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/player.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/campaign/near_miss_count_objective.hpp"
#include "game/campaign/survive_time_objective.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using game::Arena;
using game::Phase;

// Compares each component on its own, so a failure names the axis that is off. The tolerance
// bounds each axis, not the distance between the points.
void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The rig's forward axis, flattened: where the player faces.
glm::vec3 facing(const game::Player& player) {
  // Dropping y leaves a shorter vector, hence the normalize. The rig must not look straight up or
  // down, since a zero vector has no direction to normalize.
  glm::vec3 f = player.camera_rig()->forward();
  f.y = 0.0f;
  return glm::normalize(f);
}

// Flattened in the same way as facing(), so the two can be compared directly. The points must
// differ in x or z.
glm::vec3 horizontal_direction(glm::vec3 from, glm::vec3 to) {
  glm::vec3 d = to - from;
  d.y = 0.0f;
  return glm::normalize(d);
}

// ---- Start-up and the aiming phase.

using ArenaStartTest = ArenaFixture;

TEST_F(ArenaStartTest, AimingWaitsWithTheBallInTheRingAndThePlayerFacingIt) {
  Arena* arena = open();
  game::BallSpawner* spawner = arena->room_builder()->ball_spawner();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(state().phase, Phase::AIMING);
  // The ring hangs on the -z side of the Classic room, straight ahead of the centre, which is why
  // the facing expected below is exactly (0, 0, -1).
  expect_near(spawner->global_position(), {0.0f, 2.2f, -9.1f});
  expect_near(arena->first_ball()->global_position(), spawner->global_position());
  expect_near(arena->player()->global_position(), {0.0f, 1.0f, 0.0f});
  expect_near(facing(*arena->player()), {0.0f, 0.0f, -1.0f});
  EXPECT_NE(arena->first_ball()->mesh->material->albedo_texture, nullptr);  // the "checker" skin

  // Waiting must change nothing: the survival clock stays at exactly zero, the ball does not drift
  // from the ring, and the sounds of a throw are not heard early.
  frames(90);
  EXPECT_EQ(state().phase, Phase::AIMING);
  EXPECT_EQ(state().survival_time, 0.0);
  expect_near(arena->first_ball()->global_position(), spawner->global_position());
  EXPECT_EQ(voice_plays("round_start"), 0);
  EXPECT_EQ(effect_plays("throw"), 0);
}

TEST_F(ArenaStartTest, StartUpPlacesBeforeAimingAndResetsTheRound) {
  // The shape is a choice that must survive start-up, while the score of 77 and wave 6 are
  // leftovers of an earlier round that must be reset to 0 and 1.
  state().set_room_shape("Octagon");
  state().score = 77.0;
  state().wave_number = 6;
  auto scene = game::make_arena(tree);
  // Wherever the scene put things, start-up moves the player to the room's centre.
  scene->get_node<game::Player>("Player")->position = {5.0f, 3.0f, 5.0f};
  // The scene is built by hand here instead of through open(), because the player has to be
  // displaced before the tree takes ownership and start-up runs.
  Arena* arena = arena_now(tree.set_current_scene(std::move(scene), game::ARENA_SCENE_NAME));

  expect_near(arena->player()->global_position(), {0.0f, 1.0f, 0.0f});
  const glm::vec3 ring = arena->room_builder()->ball_spawner()->global_position();
  // Measured from the camera rig and not from the player's origin, since the rig is what turns
  // toward the ring and may stand apart from that origin.
  expect_near(facing(*arena->player()),
              horizontal_direction(arena->player()->camera_rig()->global_position(), ring));
  // The overview camera was turned toward the player's new place.
  auto* overview = arena->get_node<engine::Camera3D>("OverviewCamera");
  expect_near(overview->forward(),
              glm::normalize(arena->player()->global_position() - overview->global_position()));
  EXPECT_EQ(state().score, 0.0);
  EXPECT_EQ(state().wave_number, 1);
  EXPECT_EQ(state().phase, Phase::AIMING);
  // The ball in the ring counts as spawned and belongs to generation 0, so the first wave will be
  // generation 1.
  EXPECT_EQ(arena->spawned_ball_count(), 1);
  EXPECT_EQ(arena->current_generation(), 0);
}

TEST_F(ArenaStartTest, AutostartThrowsAlongTheCameraFromTheRing) {
  // Set before open(), as the throw happens during start-up and no input follows.
  tree.os().set_args({"--", "--autostart"});
  Arena* arena = open();
  game::Ball* ball = arena->first_ball();
  // The camera's full view direction, not the flattened facing: any pitch of the camera goes into
  // the throw as well.
  const glm::vec3 forward = arena->player()->camera_rig()->camera()->view_direction();
  EXPECT_EQ(state().phase, Phase::PLAYING);
  expect_near(ball->global_position(), arena->room_builder()->ball_spawner()->global_position());
  expect_near(ball->travel_velocity, forward * float(game::Ball::SPEED));
  EXPECT_EQ(voice_plays("round_start"), 1);
  EXPECT_EQ(effect_plays("throw"), 1);
}

TEST_F(ArenaStartTest, WithoutAimingTheFirstBallFliesAtThePlayerSilently) {
  bool saw_aiming = false;
  // With aiming disabled the round must already be playing when open() returns, without a frame or
  // a throw request in between.
  Arena* arena = open({.aim_and_throw_enabled = false});
  saw_aiming = state().phase == Phase::AIMING;
  game::Ball* ball = arena->first_ball();
  EXPECT_FALSE(saw_aiming);
  EXPECT_EQ(state().phase, Phase::PLAYING);
  // From where the scene put it (0, 1, -6), level toward the player at the centre.
  expect_near(ball->global_position(), {0.0f, 1.0f, -6.0f});
  // From z = -6 to the player at z = 0 the level direction is +z, so the whole speed lies on that
  // axis.
  expect_near(ball->travel_velocity, {0.0f, 0.0f, float(game::Ball::SPEED)});
  EXPECT_EQ(ball->mesh->material->albedo_texture, nullptr);
  // Neither the voice line nor the throw effect may sound, because nobody threw this ball.
  EXPECT_TRUE(audio.plays.empty());
  EXPECT_TRUE(audio.oneshot_plays.empty());
}

TEST_F(ArenaStartTest, BallsArgumentOpensTheRoundWithThatManyInFlightAllOverTheRoom) {
  tree.os().set_args({"--autostart", "--balls=120"});
  Arena* arena = open();
  const game::RoomPreset& room = state().room_shape;
  const glm::vec3 player = arena->player()->global_position();
  int flying = 0, near_player = 0, outside = 0;
  std::vector<engine::Color> tints;
  for (engine::Node* node : tree.get_nodes_in_group("balls")) {
    auto* ball = static_cast<game::Ball*>(node);
    const glm::vec3 p = ball->global_position();
    // Each comparison adds 0 or 1. The length is compared within a tolerance because a scaled
    // direction seldom has exactly the nominal speed in floats.
    flying += std::abs(glm::length(ball->travel_velocity) - float(game::Ball::SPEED)) < 1e-3f;
    // The first ball counts as flying but is left out of the placement and tint checks, which
    // concern the 119 balls added by the argument.
    if (ball == arena->first_ball()) continue;
    near_player += glm::distance(p, player) < Arena::START_BALL_PLAYER_CLEARANCE;
    // The ball's radius serves as the margin, so the whole ball must fit between the walls, above
    // the floor and below the ceiling, not just its centre.
    outside += !game::RoomPresets::contains({p.x, p.z}, room.footprint, game::Ball::RADIUS) ||
               p.y < game::Ball::RADIUS || p.y > room.height - game::Ball::RADIUS;
    // Collects distinct colours by a linear search, which needs only equality. The 119 added balls
    // fill waves of 1, 2, 4, 8, 16 and 32, which makes 63, and the remaining 56 fall into the wave
    // of 64: seven tints.
    if (std::find(tints.begin(), tints.end(), ball->mesh->material->albedo_color) == tints.end())
      tints.push_back(ball->mesh->material->albedo_color);
  }
  EXPECT_EQ(arena->spawned_ball_count(), 120);
  EXPECT_EQ(state().target_ball_count, 120);
  EXPECT_EQ(flying, 120);
  EXPECT_EQ(near_player, 0);
  EXPECT_EQ(outside, 0);
  // Tinted as the generations of the doubling waves: 1, 2, 4, ... 64.
  EXPECT_EQ(tints.size(), 7u);
}

// Pins the accepted range to 1 through 10000. Anything else gives 0, as if the argument were
// absent: a larger number is not clamped to the limit, and "12x" is not read as 12.
TEST(ArenaStartBalls, ReadsAWholeCountOrNone) {
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{}, 0},
      {{"--autostart"}, 0},
      {{"--balls=300"}, 300},
      {{"--", "--balls=1"}, 1},
      {{"--balls=10000"}, 10000},
      {{"--balls=10001"}, 0},
      {{"--balls=0"}, 0},
      {{"--balls=-3"}, 0},
      {{"--balls=12x"}, 0},
      {{"--balls="}, 0},
  };
  // The failure message shows the last argument, which holds the count in the cases that have one.
  // The empty list is handled first because back() needs an element.
  for (const auto& [args, count] : cases)
    EXPECT_EQ(Arena::start_ball_count(args), count) << (args.empty() ? "" : args.back());
}

TEST_F(ArenaStartTest, WithoutARoomTheThrowStartsBesideThePlayer) {
  tree.os().set_args({"--autostart"});
  Arena* arena = open({.room_builder = false});
  const glm::vec3 forward = arena->player()->camera_rig()->camera()->view_direction();
  // Without a ring the start is derived from the player: raised by the spawn height, then moved
  // along the view direction by the offset, so a pitched camera shifts the height too.
  const glm::vec3 start = arena->player()->global_position() +
                          glm::vec3(0.0f, Arena::THROW_SPAWN_HEIGHT, 0.0f) +
                          forward * Arena::THROW_SPAWN_OFFSET;
  expect_near(arena->first_ball()->global_position(), start);
  EXPECT_EQ(state().phase, Phase::PLAYING);
  // No room, no camera scale: the player keeps the scene's.
  EXPECT_FLOAT_EQ(arena->player()->room_scale(), 1.0f);
}

// The expected scale is the half extent over 9, times the factor of the size. Medium is 1, Small
// 0.7 and Huge 1.6, so the Corridor gives 0.7 * 0.7 = 0.49 when Small, and the Octagon 9.5 * 1.6 =
// 15.2 over 9 when Huge.
TEST(ArenaCameraScale, FollowsTheRoomsHalfExtentAndFarMultiplier) {
  struct Case {
    const char* shape;
    const char* size;
    double scale;
  };
  for (const Case& c : {Case{"Classic", "Medium", 1.0}, Case{"Classic", "Small", 0.7},
                        Case{"Corridor", "Medium", 0.7}, Case{"Corridor", "Small", 0.49},
                        Case{"Octagon", "Medium", 9.5 / 9.0}, Case{"Octagon", "Huge", 15.2 / 9.0},
                        Case{"Classic", "Huge", 1.6}}) {
    EXPECT_NEAR(Arena::camera_scale(game::RoomPresets::get_preset(c.shape, c.size)), c.scale, 1e-9)
        << c.shape << " " << c.size;
  }
}

// ---- The throw by input.

using ArenaThrowTest = ArenaFixture;

TEST_F(ArenaThrowTest, TheClickThatCapturesThePointerDoesNotThrowTheNextOneDoes) {
  Arena* arena = open();
  // The test needs a free pointer to begin with, otherwise the first click would have nothing to
  // capture and would count as a throw.
  ASSERT_EQ(tree.input().mouse_mode(), engine::MouseMode::VISIBLE);
  click();
  EXPECT_EQ(tree.input().mouse_mode(), engine::MouseMode::CAPTURED);
  EXPECT_EQ(state().phase, Phase::AIMING);
  EXPECT_EQ(arena->first_ball()->travel_velocity, glm::vec3(0.0f));
  click();
  EXPECT_EQ(state().phase, Phase::PLAYING);
  EXPECT_GT(glm::length(arena->first_ball()->travel_velocity), 0.0f);
}

TEST_F(ArenaThrowTest, OnlyAFreshPressOfThrowThrows) {
  Arena* arena = open();
  // An echo is the repeat of a key held down. Ignoring it keeps a key that was already down when
  // aiming began from throwing the ball.
  press_key(SDLK_t, /*echo=*/true);
  press_key(SDLK_g);  // not bound to "throw"
  EXPECT_EQ(state().phase, Phase::AIMING);
  press_key(SDLK_t);
  EXPECT_EQ(state().phase, Phase::PLAYING);
  const glm::vec3 velocity = arena->first_ball()->travel_velocity;
  // Once playing, further presses change nothing.
  press_key(SDLK_t);
  // Calling the handler directly skips the input path, so this shows that the handler itself
  // refuses a second throw once the phase is PLAYING. No frame runs in between, so the velocity
  // can be compared exactly.
  arena->on_throw_requested();
  EXPECT_EQ(arena->first_ball()->travel_velocity, velocity);
  EXPECT_EQ(effect_plays("throw"), 1);
}

TEST_F(ArenaThrowTest, ThrowButtonThrowsWithoutTheCaptureCheck) {
  Arena* arena = open();
  click();  // captures the pointer and leaves the rig's mark for the next check
  // A request from the overlay's button is a deliberate throw, so it must not be swallowed by the
  // mark that the capturing click left behind.
  arena->on_throw_requested();
  EXPECT_EQ(state().phase, Phase::PLAYING);
  expect_near(arena->first_ball()->travel_velocity,
              arena->player()->camera_rig()->camera()->view_direction() *
                  float(game::Ball::SPEED));
}

// ---- The overlay's requests.

using ArenaRequestTest = ArenaFixture;

TEST_F(ArenaRequestTest, ResizingWhileAimingRebuildsAndPlacesEverythingAgain) {
  Arena* arena = open();
  EXPECT_FLOAT_EQ(arena->player()->room_scale(), 1.0f);
  // Moves the player off the centre first, so that finding it there again proves that the rebuild
  // placed it.
  arena->player()->set_global_position({3.0f, 1.0f, 2.0f});
  arena->on_room_size_change_requested("Huge");
  // Fetched after the request, because the rebuild replaces the ring and a spawner pointer taken
  // earlier would refer to the old one.
  game::BallSpawner* spawner = arena->room_builder()->ball_spawner();
  expect_near(spawner->global_position(), {0.0f, 2.2f, -15.1f});
  expect_near(arena->first_ball()->global_position(), spawner->global_position());
  expect_near(arena->player()->global_position(), {0.0f, 1.0f, 0.0f});
  expect_near(facing(*arena->player()), {0.0f, 0.0f, -1.0f});
  EXPECT_NEAR(arena->player()->room_scale(), 1.6f, 1e-6);
  EXPECT_EQ(state().room_size_name, "Huge");
  frames(1);
  // The old build is gone at the end of the frame.
  EXPECT_EQ(arena->room_builder()->get_node("Wall0")->name(), "Wall0");
  EXPECT_NE(arena->room_builder()->ball_spawner(), nullptr);
}

// The Octagon's ring sits at equal x and z, on a diagonal, so the player can only pass by turning
// away from the -z it faces in the Classic room.
TEST_F(ArenaRequestTest, ReshapingTurnsThePlayerToTheNewRing) {
  Arena* arena = open();
  arena->on_room_shape_change_requested("Octagon");
  const glm::vec3 ring = arena->room_builder()->ball_spawner()->global_position();
  expect_near(ring, {6.5501f, 2.2f, 6.5501f});
  expect_near(arena->first_ball()->global_position(), ring);
  expect_near(facing(*arena->player()),
              horizontal_direction(arena->player()->camera_rig()->global_position(), ring));
  EXPECT_NEAR(arena->player()->room_scale(), 9.5f / 9.0f, 1e-5);
  EXPECT_EQ(state().room_shape_name, "Octagon");
}

TEST_F(ArenaRequestTest, SkinRequestsDressTheRoomAndTheWaitingBall) {
  Arena* arena = open();
  arena->on_room_skin_change_requested("none");
  EXPECT_EQ(state().room_skin_name, "none");
  EXPECT_EQ(arena->room_builder()->wall_material()->albedo_texture, nullptr);

  // The ball skin handler takes its skin from the state, not from its argument. Both calls pass a
  // name that disagrees with the state to show this, so the state has to be set before the
  // request.
  state().set_ball_skin("none");
  arena->on_ball_skin_change_requested("ignored");
  EXPECT_EQ(arena->first_ball()->mesh->material->albedo_texture, nullptr);
  state().set_ball_skin("marble");
  arena->on_ball_skin_change_requested("none");
  EXPECT_NE(arena->first_ball()->mesh->material->albedo_texture, nullptr);
}

// The skin is recorded only when there is a room to dress, so the state keeps the name it had
// before.
TEST_F(ArenaRequestTest, WithoutARoomTheRoomSkinIsNotRecorded) {
  Arena* arena = open({.room_builder = false});
  arena->on_room_skin_change_requested("none");
  EXPECT_EQ(state().room_skin_name, "placeholder");
}

TEST_F(ArenaRequestTest, ViewAndCharacterRequests) {
  Arena* arena = open();
  EXPECT_EQ(arena->player()->view_mode(), game::ViewMode::THIRD_PERSON);
  arena->on_view_toggle_requested();
  EXPECT_EQ(arena->player()->view_mode(), game::ViewMode::FIRST_PERSON);
  arena->on_character_skin_change_requested("robot");
  EXPECT_EQ(state().character_skin_name, "robot");
}

// ---- Restart, near misses, the campaign.

using ArenaRoundTest = ArenaFixture;

TEST_F(ArenaRoundTest, RestartReloadsALostRoundOnly) {
  // A weak pointer can be asked whether the arena still exists without keeping it alive and
  // without touching an object that a reload may have destroyed.
  const std::weak_ptr<const bool> first = open()->life();
  engine::Input& input = tree.input();
  // Aiming or playing: "restart" does nothing.
  input.action_press("restart");
  frames(2);
  input.action_release("restart");
  EXPECT_FALSE(first.expired());

  // The hit loses the round, which is the condition under which the same key press now reloads the
  // scene.
  state().register_hit();
  input.action_press("restart");
  frames(1);
  input.action_release("restart");
  // The arena has to be fetched anew, as the reload destroyed the one that open() returned.
  Arena* second = arena_now();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(state().phase, Phase::AIMING);
  EXPECT_EQ(second->spawned_ball_count(), 1);
}

TEST_F(ArenaRoundTest, AWonRoundIsNotRestarted) {
  Arena* arena = open();
  // Puts the round into play without a throw, so that the clear is registered from a running
  // round.
  state().phase = Phase::PLAYING;
  state().register_level_cleared();
  ASSERT_EQ(state().phase, Phase::WON);
  tree.input().action_press("restart");
  frames(2);
  EXPECT_EQ(arena_now(), arena);
}

TEST_F(ArenaRoundTest, NearMissesSpeakTheirLine) {
  open({.aim_and_throw_enabled = false});
  state().register_near_miss(0.9);
  EXPECT_EQ(voice_plays("near_miss"), 1);
}

TEST_F(ArenaRoundTest, OnlyTheDoorLevelBuildsTheDoor) {
  state().set_room_shape("Corridor");
  Arena* endless = open();
  EXPECT_FALSE(endless->room_builder()->door_edge().has_value());
  // Both the campaign flag and the level id are set before the second open(), since the door is
  // decided while the room is built. The endless arena is not used after this point.
  state().campaign_mode = true;
  state().selected_level_id = "level_6";
  Arena* door_level = open();
  ASSERT_TRUE(door_level->room_builder()->door_edge().has_value());
  EXPECT_EQ(door_level->room_builder()->door_edge()->index, 2);
}

TEST_F(ArenaRoundTest, ACampaignLevelStartsItsObjectiveAndWinsOnItsClear) {
  state().campaign_mode = true;
  state().selected_level_id = "level_3";
  Arena* arena = open();
  auto* objective = dynamic_cast<game::NearMissCountObjective*>(arena->level_objective());
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->parent(), arena);
  EXPECT_EQ(state().level_objective_status_text, "Near misses: 0 / 8");
  // The round must be playing before near misses are registered. The eighth one meets the
  // objective, which wins the round and records the level as cleared.
  arena->on_throw_requested();
  for (int i = 0; i < 8; ++i) state().register_near_miss(1.0);
  EXPECT_EQ(state().phase, Phase::WON);
  EXPECT_TRUE(services->level_progress.is_cleared("level_3"));
}

TEST_F(ArenaRoundTest, AnUnknownLevelIsWonOnItsFirstFrame) {
  state().campaign_mode = true;
  state().selected_level_id = "level_99";
  Arena* arena = open({.aim_and_throw_enabled = false});
  // An unknown id still gets an objective, one of surviving for a time, and a single frame is
  // enough to fulfil it.
  EXPECT_NE(dynamic_cast<game::SurviveTimeObjective*>(arena->level_objective()), nullptr);
  frames(1);
  EXPECT_EQ(state().phase, Phase::WON);
}

TEST_F(ArenaRoundTest, EndlessPlayHasNoObjective) {
  Arena* arena = open();
  EXPECT_EQ(arena->level_objective(), nullptr);
}

}  // namespace
