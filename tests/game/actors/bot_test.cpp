/*
 * Checks how bots steer, first through static functions on plain vectors and then with live bots
 * in a small physics world. Steering sums a push away from the player and from balls, a sideways
 * tangent while threatened, and a push off the room's edges; the live tests confirm that movement
 * follows that sum. The rest covers how a bot dies, by the player's touch or by a ball, and what
 * one death leaves behind: one bot fewer, one sound and one flash. A dead bot is removed by a
 * later frame, so tests hold a weak pointer to its life and do not rely on the bot itself.
 */
#include "game/actors/bot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/player.hpp"
#include "game/arena/room_presets.hpp"
#include "game/input_bindings.hpp"
#include "game/services.hpp"
#include "support/files.hpp"
#include "support/expect_vec3.hpp"

using game::Bot;
using game::FootprintRect;
using game::Phase;

using test_support::expect_vec3;

namespace {

// A floor rectangle given as corner and size, seen from above: its y is the world's z. It covers
// -10 to 10 both ways.
const FootprintRect TEN{{-10.0f, -10.0f}, {20.0f, 20.0f}};

TEST(BotSteering, WanderAndFleeAreHorizontalUnitVectors) {
  expect_vec3(Bot::wander_direction(0.0), {1, 0, 0});
  for (double angle : {0.3, 1.0, 2.5, 4.0, 6.2}) {
    const glm::vec3 d = Bot::wander_direction(angle);
    expect_vec3(d, {float(std::cos(angle)), 0, float(std::sin(angle))});
  }
  expect_vec3(Bot::flee_direction({5, 0, 0}, {0, 0, 0}), {1, 0, 0});
  // The height difference does not count.
  expect_vec3(Bot::flee_direction({0, 3, 5}, {0, 0, 0}), {0, 0, 1});
  // Standing exactly above or below the threat leaves no horizontal difference to normalise, so a
  // fixed direction, +x, is expected in place of NaN.
  expect_vec3(Bot::flee_direction({2, 1, 2}, {2, 4, 2}), {1, 0, 0});
  const glm::vec3 diagonal = Bot::flee_direction({1, 0, 1}, {4, 7, -3});
  EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-6f);
  EXPECT_EQ(diagonal.y, 0.0f);
}

// Each edge pushes inward by 1 - distance / margin, and the axes are independent. The margin that
// fits the cases is 2.5: at x = 9 the edge is 1 away and the push is 0.6, at 9.5 it is 0.8, and at
// 7 the edge is out of reach. Outside, the distance is negative, so at x = 11 the push is 1.4 and
// still points back in.
TEST(BotSteering, WallPushGrowsTowardEachEdgeOfTheBounds) {
  struct Case {
    glm::vec3 position;
    glm::vec3 push;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},         {{9, 0, 0}, {-0.6f, 0, 0}},   {{9.5f, 0, 0}, {-0.8f, 0, 0}},
      {{7, 0, 0}, {0, 0, 0}},         {{-9, 0, 0}, {0.6f, 0, 0}},   {{0, 5, -9}, {0, 0, 0.6f}},
      {{9, 0, 9}, {-0.6f, 0, -0.6f}}, {{11, 0, 0}, {-1.4f, 0, 0}},  // outside: more than 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.z);
    expect_vec3(Bot::wall_avoidance(c.position, TEN, Bot::WALL_AVOID_MARGIN), c.push);
  }
}

TEST(BotSteering, ThreatsBlendLinearlyAndTheTangentTurnsByHandedness) {
  // A unit steering (x, 0, z) turns to handedness x (z, 0, -x).
  expect_vec3(Bot::circling_tangent({1, 0, 0}, 1), {0, 0, -1});
  expect_vec3(Bot::circling_tangent({1, 0, 0}, -1), {0, 0, 1});
  expect_vec3(Bot::circling_tangent({0, 0, 1}, 1), {1, 0, 0});

  // The player 2.5 away weighs half; no ball, no edge near.
  const glm::vec3 player{-2.5f, 1.0f, 0.0f};
  Bot::Steering s = Bot::threat_steering({0, 0, 0}, &player, {}, TEN, 1);
  EXPECT_TRUE(s.threatened);
  // The weight uses the full distance, height included: sqrt(2.5² + 1²) is about 2.69, which gives
  // about 0.46. The push itself is horizontal.
  const float weight = 1.0f - glm::distance(glm::vec3(0), player) / 5.0f;
  expect_vec3(s.vector, glm::vec3(weight, 0, 0) + glm::vec3(0, 0, -0.6f));
  s = Bot::threat_steering({0, 0, 0}, &player, {}, TEN, -1);
  expect_vec3(s.vector, glm::vec3(weight, 0, 0) + glm::vec3(0, 0, 0.6f));

  // A ball 1 away on the other side weighs 0.75 and counts with the player.
  const glm::vec3 balls[] = {{0, 0, 1}, {0, 0, -4.5f}};  // the second is out of reach
  s = Bot::threat_steering({0, 0, 0}, &player, balls, TEN, 1);
  // A ball's reach is 4, so at a distance of 1 it weighs 1 - 1/4. The tangent is taken from the
  // normalised blend and then scaled by 0.6, so the sideways part is equally strong however weak
  // the threats are.
  const glm::vec3 blend = glm::vec3(weight, 0, 0) + glm::vec3(0, 0, -0.75f);
  expect_vec3(s.vector, blend + Bot::circling_tangent(glm::normalize(blend), 1) * 0.6f);

  // Out of every radius: only the wall push, no tangent.
  const glm::vec3 far_player{0, 1, 8};
  s = Bot::threat_steering({9, 0, 0}, &far_player, {}, TEN, 1);
  EXPECT_FALSE(s.threatened);
  // At x = 9 the edge's push of 0.6 enters the sum with a factor of 1.8, giving 1.08. The player
  // is about 12 away, beyond the reach of 5.
  expect_vec3(s.vector, glm::vec3(-0.6f * 1.8f, 0, 0));
}

TEST(BotSteering, TheBotsLevelKeepsThemInsideTheClassicWalls) {
  const FootprintRect r = Bot::room_bounds_of(game::RoomPresets::get_preset("Classic", "Medium"));
  EXPECT_NEAR(r.position.x, -9.0f, 1e-5f);
  EXPECT_NEAR(r.position.y, -9.0f, 1e-5f);
  EXPECT_NEAR(r.end().x, 9.0f, 1e-5f);
  EXPECT_NEAR(r.end().y, 9.0f, 1e-5f);
}

// A Classic Medium round: physics, services that play into a recording backend, a floor
// and the player standing far from the bots.
struct BotWorld : ::testing::Test {
  static constexpr double FRAME = 1.0 / 60.0;
  test_support::TempDir data_dir;
  engine::NullAudio audio;
  engine::SceneTree tree;
  engine::PhysicsWorld physics{tree};
  std::unique_ptr<game::Services> services;
  engine::Node3D* arena = nullptr;
  game::Player* player = nullptr;

  // The data directory, seed, audio backend and bindings are set before the services and nodes
  // that may use them are made. The fixed seed makes the bots' random choices the same in every
  // run.
  BotWorld() {
    tree.os().set_data_dir(data_dir.path());
    tree.os().set_headless(false);
    tree.os().seed(11);
    tree.provide<engine::AudioBackend>(&audio);
    game::install_input_bindings(tree.input().map());
    services = std::make_unique<game::Services>(tree);
    state().bots_remaining = 10;
    arena = static_cast<engine::Node3D*>(
        tree.set_current_scene(std::make_unique<engine::Node3D>("Arena")));
    auto* floor = arena->emplace_child<engine::StaticBody3D>("Floor");
    // The box is 1 high, so its top face lies at y = 0.
    floor->position.y = -0.5f;
    floor->emplace_child<engine::CollisionShape3D>(
        "Shape", std::make_shared<engine::BoxShape3D>(glm::vec3(40.0f, 1.0f, 40.0f)));
    player = arena->emplace_child<game::Player>(false);
    player->position = {0.0f, 1.0f, -8.0f};
  }
  // The scene is taken down while the services still exist. Left to the members' own order, the
  // services would be destroyed before the tree that holds the scene.
  ~BotWorld() override {
    tree.set_current_scene(nullptr);
    services.reset();
  }
  game::GameState& state() { return services->game_state; }
  void frames(int count) {
    for (int i = 0; i < count; ++i) tree.frame(FRAME);
  }
  // Only x and z of the argument are used; the height is the one the bot has once it is in the
  // tree.
  Bot* add_bot(glm::vec3 at) {
    auto* bot = static_cast<Bot*>(arena->add_child(game::bot_scene()));
    bot->set_global_position({at.x, bot->global_position().y, at.z});
    return bot;
  }
  int kills_heard() const {
    return static_cast<int>(std::count_if(audio.oneshot_plays.begin(), audio.oneshot_plays.end(),
                                          [](const std::string& p) {
                                            return p.find("/bot_kill/") != std::string::npos;
                                          }));
  }
  // Flashes already queued for deletion are still children of the arena until they are removed, so
  // they are left out of the count.
  int flashes() const {
    int n = 0;
    for (size_t i = 0; i < arena->child_count(); ++i)
      n += arena->child(i)->name() == "CollectEffect" && !arena->child(i)->is_queued_for_deletion();
    return n;
  }
};

TEST_F(BotWorld, StartsOnTheFloorWithTheChosenStyle) {
  state().set_bot_skin("Robot");
  Bot* robot = add_bot({1, 0, 1});
  EXPECT_FLOAT_EQ(robot->global_position().y, Bot::HALF_HEIGHT);
  EXPECT_TRUE(robot->is_in_group("bots"));
  EXPECT_NE(robot->get_node("Visual/Robot"), nullptr);
  EXPECT_FALSE(robot->spins());
  EXPECT_TRUE(robot->circle_handedness() == 1 || robot->circle_handedness() == -1);
  EXPECT_GE(robot->wander_timer(), Bot::MIN_WANDER_INTERVAL);
  EXPECT_LE(robot->wander_timer(), Bot::MAX_WANDER_INTERVAL);
  EXPECT_NEAR(robot->room_bounds().end().x, 9.0f, 1e-5f);

  state().set_bot_skin("Coin");
  Bot* coin = add_bot({-1, 0, 1});
  EXPECT_TRUE(coin->spins());
  auto* coin_look = coin->get_node<engine::Node3D>("Visual");
  auto* robot_look = robot->get_node<engine::Node3D>("Visual");
  frames(30);
  // Half a second of 4.5 rad/s about the vertical; the other look and both bodies stay.
  EXPECT_NEAR(glm::angle(coin_look->rotation), 2.25f, 1e-3f);
  // The same rotation can be read as a turn about +y or about -y, so only the axis's size is
  // compared.
  EXPECT_NEAR(std::abs(glm::axis(coin_look->rotation).y), 1.0f, 1e-4f);
  EXPECT_EQ(robot_look->rotation, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(coin->rotation, glm::quat(1, 0, 0, 0));
}

TEST_F(BotWorld, WandersAtItsSpeedAndFleesThePlayerFasterAlongTheBlend) {
  Bot* bot = add_bot({0, 0, 4});
  // The first frame lets the bot settle on a heading; the second is the one measured, against the
  // heading read before it.
  frames(1);
  const glm::vec3 heading = bot->travel_direction();
  glm::vec3 before = bot->global_position();
  frames(1);
  EXPECT_NEAR(glm::distance(bot->global_position(), before), Bot::SPEED / 60.0, 1e-4);
  expect_vec3((bot->global_position() - before) * 60.0f, heading * float(Bot::SPEED), 1e-3f);

  // The player 2.5 away on the -x side: away at 3.96 along the escape turned by the tangent.
  before = bot->global_position();
  player->set_global_position(before + glm::vec3(-2.5f, 0.0f, 0.0f));
  frames(1);
  const glm::vec3 moved = (bot->global_position() - before) * 60.0f;
  EXPECT_NEAR(glm::length(moved), Bot::SPEED * Bot::FLEE_SPEED_MULTIPLIER, 1e-3);
  // The weight is worked out from where the player stands after the frame. Only the direction of
  // the sum is compared: its length does not set the speed, which is fixed while the bot flees.
  const glm::vec3 escape(1.0f - glm::distance(before, player->global_position()) / 5.0f, 0, 0);
  const glm::vec3 blend = escape + Bot::circling_tangent({1, 0, 0}, bot->circle_handedness()) * 0.6f;
  expect_vec3(glm::normalize(moved), glm::normalize(blend), 1e-3f);
}

TEST_F(BotWorld, StandsStillOnceTheRoundIsOver) {
  Bot* bot = add_bot({2, 0, 2});
  state().phase = Phase::LOST;
  const glm::vec3 before = bot->global_position();
  frames(10);
  EXPECT_EQ(bot->global_position(), before);
}

TEST_F(BotWorld, ThePlayersTouchKillsOnlyDuringPlay) {
  Bot* bot = add_bot({3, 0, 3});
  // Expires when the bot is destroyed, which lets the test ask whether it still exists without
  // touching a pointer that may be dangling.
  const std::weak_ptr<const bool> life = bot->life();
  state().phase = Phase::AIMING;
  // Walking into it while aiming does nothing, and standing inside when play starts
  // does nothing either: only entering counts.
  player->set_global_position(bot->global_position() + glm::vec3(0, 0.8f, 0));
  frames(2);
  ASSERT_FALSE(life.expired());
  state().phase = Phase::PLAYING;
  // It runs from the player; keep the player on top of it.
  player->set_global_position(bot->global_position() + glm::vec3(0, 0.8f, 0));
  frames(1);
  EXPECT_FALSE(life.expired());
  EXPECT_EQ(state().bots_remaining, 10);

  // The player has to leave the touch zone, and a frame has to pass for that to be noticed, before
  // coming back can count as entering.
  player->set_global_position({-8, 1, -8});
  frames(1);
  ASSERT_FALSE(life.expired());
  player->set_global_position(bot->global_position() + glm::vec3(0, 0.8f, 0));
  frames(2);
  EXPECT_TRUE(life.expired());
  EXPECT_EQ(state().bots_remaining, 9);
  EXPECT_EQ(kills_heard(), 1);
}

TEST_F(BotWorld, ABallKillsItInAnyPhaseAndBouncesOn) {
  state().phase = Phase::AIMING;
  Bot* bot = add_bot({0, 0, 3});
  const std::weak_ptr<const bool> life = bot->life();
  auto* ball = static_cast<game::Ball*>(arena->add_child(game::ball_scene()));
  // Close by: a bot flees a ball too, and would get out of its way.
  ball->set_global_position({-1.0f, 0.35f, bot->global_position().z});
  ball->launch({1, 0, 0});
  // The loop stops as soon as the bot is gone, so the ball's velocity is read shortly after the
  // hit; the limit of 60 frames ends the test if it misses.
  for (int i = 0; i < 60 && !life.expired(); ++i) frames(1);
  EXPECT_TRUE(life.expired());
  EXPECT_LT(ball->travel_velocity.x, 0.0f);
  EXPECT_EQ(state().bots_remaining, 9);
  EXPECT_EQ(kills_heard(), 1);
  // The bot takes the impact itself, so the kill sound replaces the ball's own.
  EXPECT_EQ(std::count_if(audio.oneshot_plays.begin(), audio.oneshot_plays.end(),
                          [](const std::string& p) { return p.find("/wall_hit/") != std::string::npos; }),
            0);
}

TEST_F(BotWorld, ASecondDeathInTheSameFrameCountsNothing) {
  Bot* bot = add_bot({0, 0, 3});
  const std::weak_ptr<const bool> life = bot->life();
  state().phase = Phase::PLAYING;
  game::Ball ball;
  engine::KinematicCollision3D hit;
  hit.collider = bot;
  // No frame runs between these calls, so all three reach the same bot before it is removed. The
  // first one counts. The second must still return true, or the ball would add its own sound to a
  // bot already dead.
  EXPECT_TRUE(bot->on_ball_impact(ball, hit));
  EXPECT_TRUE(bot->on_ball_impact(ball, hit));
  bot->on_touch_zone_body_entered(player);
  EXPECT_TRUE(bot->is_dead());
  EXPECT_EQ(state().bots_remaining, 9);
  EXPECT_EQ(kills_heard(), 1);
  EXPECT_EQ(flashes(), 1);
  frames(1);
  EXPECT_TRUE(life.expired());
}

TEST_F(BotWorld, TheCollectFlashGrowsFadesAndGoes) {
  Bot* bot = add_bot({1, 0, 2});
  const glm::vec3 where = bot->global_position();
  state().phase = Phase::PLAYING;
  // Calling the handler directly leaves the flash at its first moment, before any frame has
  // changed it.
  bot->on_touch_zone_body_entered(player);
  auto* flash = arena->get_node<engine::MeshInstance3D>("CollectEffect");
  ASSERT_NE(flash, nullptr);
  expect_vec3(flash->global_position(), where);
  const auto material = flash->material_override;
  EXPECT_TRUE(material->unshaded);
  EXPECT_TRUE(material->is_transparent());
  EXPECT_TRUE(material->emission_enabled);
  EXPECT_FLOAT_EQ(material->emission_energy, 2.0f);
  frames(10);  // 1/6 s: about halfway
  // Over 0.35 s the scale goes from 1 to 3 and the alpha from 1 to 0. After 1/6 s that is about
  // 1.95 and 0.52. Both tolerances are smaller than one frame's change, so a flash that runs a
  // whole frame early or late fails.
  EXPECT_NEAR(flash->scale.x, 1.0f + 2.0f * (10.0f / 60.0f) / 0.35f, 0.08f);
  EXPECT_NEAR(material->albedo_color.a, 1.0f - (10.0f / 60.0f) / 0.35f, 0.04f);
  // 22 frames in all make about 0.367 s, just past the flash's 0.35 s, by which time the node must
  // have removed itself.
  frames(12);
  EXPECT_EQ(arena->get_node("CollectEffect"), nullptr);
}

}  // namespace
