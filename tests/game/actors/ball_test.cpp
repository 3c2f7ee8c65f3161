/*
 * Checks a ball's arithmetic on plain numbers first: the mirror bounce, the gap to an upright
 * capsule, and the band that decides a near miss. The remaining tests place balls, boxes and a
 * player in the fixture's empty arena, run whole frames and read back velocity, position, sounds
 * and signals. Boxes are given by centre and full size, and a frame lasts 1/60 s, so a ball at
 * speed 8 moves about 0.133 per step. Several start positions depend on that step and on a ball
 * radius of 0.3; if either changes, the distances must be worked out again.
 */
#include "game/actors/ball.hpp"

#include <cmath>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/texture.hpp"
#include "game/actors/ball_fixture.hpp"

using game::Ball;
using game::NearMiss;

namespace {

// The tolerance is absolute and applies to each component, so tests that compare velocities after
// many float steps pass a wider one than the default.
void expect_vec_near(glm::vec3 a, glm::vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A mirror bounce is v - 2(v.n)n. The normal occurs twice in it, so its sign cancels, and a unit
// normal keeps the length. Take (3, 0, 4) on (0, 0, -1): the dot product is -4, so (0, 0, 8) is
// subtracted and (3, 0, -4) is left.
TEST(BallArithmetic, BounceMirrorsAboutTheNormalWhateverItsSign) {
  const float s = std::sqrt(0.5f);
  struct Case {
    glm::vec3 incoming, normal, expected;
  } cases[] = {
      {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},  // head on
      {{s, 0, s}, {-1, 0, 0}, {-s, 0, s}},  // glancing keeps the tangential part
      {{3, 0, 4}, {0, 0, -1}, {3, 0, -4}}, {{0, -2, 1}, {0, 1, 0}, {0, 2, 1}},
      {{1, 1, 1}, {1, 0, 0}, {-1, 1, 1}},  // the normal's sign does not matter
  };
  for (const Case& c : cases) {
    const glm::vec3 out = Ball::compute_bounce(c.incoming, c.normal);
    expect_vec_near(out, c.expected);
    expect_vec_near(Ball::compute_bounce(c.incoming, -c.normal), out);
    EXPECT_NEAR(glm::length(out), glm::length(c.incoming), 1e-5f);
  }
}

// The gap is the distance from the ball's centre to the nearest point of the capsule's vertical
// axis segment, less both radii; it is negative on overlap. In the last case the segment spans y =
// 0.4 to 1.6 and the ball is at y = -2, so the nearest point is the lower end, 2.4 above the ball.
TEST(BallArithmetic, SurfaceGapMeasuresToTheUprightCapsule) {
  struct Case {
    glm::vec3 ball;
    double ball_radius;
    glm::vec3 capsule;
    double half_segment, capsule_radius, gap;
  } cases[] = {
      {{1, 0, 0}, 0.3, {0, 0, 0}, 0.5, 0.7, 0.0},      // touching
      {{0.5f, 0, 0}, 0.3, {0, 0, 0}, 0.5, 0.7, -0.5},  // overlapping
      {{1, 1, 0}, 0.3, {0, 0, 0}, 1.0, 0.3, 0.4},      // beside the segment: the axis point follows
      {{1, 0, 0}, 0.3, {0, 0, 0}, 1.0, 0.3, 0.4},
      {{0, 3, 0}, 0.3, {0, 0, 0}, 1.0, 0.3, 1.4},  // above the top cap
      {{3, -2, 4}, 0.3, {0, 1, 0}, 0.6, 0.4, std::sqrt(9.0 + 2.4 * 2.4 + 16.0) - 0.7},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(
        Ball::surface_gap(c.ball, c.ball_radius, c.capsule, c.half_segment, c.capsule_radius),
        c.gap, 1e-6);
}

// A ball enters at a gap of 0.35 or less and clears only above 0.8. Between the two the earlier
// state holds, which is why 0.5 changes nothing whether the ball was near or not. Without that
// space a ball hovering at one limit would enter and clear again and again. An overlap, -0.1, does
// not clear it either.
TEST(BallArithmetic, NearMissBandHasHysteresis) {
  struct Case {
    double gap;
    bool was_near;
    NearMiss result;
  } cases[] = {
      {0.2, false, NearMiss::ENTERED},   {0.35, false, NearMiss::ENTERED},
      {0.5, false, NearMiss::UNCHANGED}, {2.0, false, NearMiss::UNCHANGED},
      {0.5, true, NearMiss::UNCHANGED},  {0.8, true, NearMiss::UNCHANGED},
      {0.9, true, NearMiss::CLEARED},    {-0.1, true, NearMiss::UNCHANGED},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ball::near_miss_transition(c.gap, c.was_near, 0.35, 0.8), c.result)
        << c.gap << " " << c.was_near;
  // The enter gap widens by half the distance flown in a step, so that a fast ball cannot skip the
  // band between two steps: at speed 8 it is 0.35 + 0.067, about 0.417, and at speed 24 it is 0.35
  // + 0.2.
  EXPECT_DOUBLE_EQ(Ball::near_miss_enter_gap(0.0, 0.016), 0.35);
  EXPECT_NEAR(Ball::near_miss_enter_gap(8.0, 1.0 / 60.0), 0.35 + 8.0 / 120.0, 1e-12);
  EXPECT_NEAR(Ball::near_miss_enter_gap(24.0, 1.0 / 60.0), 0.55, 1e-12);
  EXPECT_GT(Ball::near_miss_enter_gap(10.0, 0.016), 0.35);
}

class BallTest : public BallFixture {};

TEST_F(BallTest, TheSceneGivesEachBallItsOwnLookAndACollisionSphere) {
  Ball* a = add_ball({0, 1, 0});
  Ball* b = add_ball({2, 1, 0});
  EXPECT_TRUE(a->is_in_group("balls"));
  EXPECT_EQ(tree.get_nodes_in_group("balls").size(), 2u);
  auto* sphere = dynamic_cast<engine::SphereShape3D*>(
      a->get_node<engine::CollisionShape3D>("Shape")->shape().get());
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->radius(), Ball::RADIUS);
  ASSERT_TRUE(a->mesh && b->mesh);
  EXPECT_EQ(a->get_node<engine::MeshInstance3D>("Mesh")->mesh, a->mesh);
  // The materials must be separate objects: tint and skin are written into the material, so a
  // shared one would recolour every ball at once.
  EXPECT_NE(a->mesh->material, b->mesh->material);
  a->set_tint({0.1f, 0.2f, 0.9f, 1.0f});
  EXPECT_EQ(a->mesh->material->albedo_color, engine::Color(0.1f, 0.2f, 0.9f, 1.0f));
  EXPECT_EQ(b->mesh->material->albedo_color, Ball::DEFAULT_TINT);
  auto skin = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  a->apply_skin(skin);
  EXPECT_EQ(a->mesh->material->albedo_texture, skin);
  EXPECT_EQ(b->mesh->material->albedo_texture, nullptr);
  a->apply_skin(nullptr);
  EXPECT_EQ(a->mesh->material->albedo_texture, nullptr);
}

TEST_F(BallTest, LaunchTakesTheSpeedOfTheMomentAndAZeroDirectionLeavesItAtRest) {
  Ball* ball = add_ball({0, 2, 0});
  // The direction's length must not count: (0, 0, -3) at a multiplier of 2 gives speed 16, not 48.
  // The zero vector has no direction to normalise and has to be handled apart, or the velocity
  // would turn to NaN.
  state().speed_multiplier = 2.0;
  ball->launch({0, 0, -3});
  expect_vec_near(ball->travel_velocity, {0, 0, -16});
  Ball* resting = add_ball({3, 2, 0});
  resting->launch(glm::vec3(0.0f));
  EXPECT_EQ(resting->travel_velocity, glm::vec3(0.0f));
  step(5);
  EXPECT_EQ(resting->position, glm::vec3(3, 2, 0));
  EXPECT_NEAR(ball->position.z, -16.0f * 5 / 60, 1e-4f);
  // A moving ball launched with no direction stops.
  ball->launch(glm::vec3(0.0f));
  EXPECT_EQ(ball->travel_velocity, glm::vec3(0.0f));
}

TEST_F(BallTest, ADifficultyStepSpeedsUpMovingBallsOnly) {
  Ball* moving = add_ball({0, 2, 0}, {0, 6.4f, 4.8f});  // speed 8
  Ball* resting = add_ball({3, 2, 0});
  // The first argument is the factor applied to the present velocity: (6.4, 4.8) times 1.5 is
  // (9.6, 7.2), so the speed goes from 8 to 12 and the heading stays.
  state().difficulty_increased.emit(1.5, 4);
  expect_vec_near(moving->travel_velocity, {0, 9.6f, 7.2f}, 1e-4f);
  EXPECT_NEAR(glm::length(moving->travel_velocity), 12.0f, 1e-4f);
  EXPECT_EQ(resting->travel_velocity, glm::vec3(0.0f));
}

TEST_F(BallTest, BouncesOffAWallWithTheWallSoundKeepingItsSpeed) {
  auto* wall = add_box({3, 1, 0}, {1, 4, 4});  // face at x = 2.5
  Ball* ball = add_ball({0, 1, 0}, {6.4f, 0, 4.8f});
  // The centre has 2.2 to go at about 0.107 per step, so contact comes in step 21; the limit of 30
  // only keeps a missed wall from looping forever.
  for (int i = 0; i < 30 && ball->travel_velocity.x > 0; ++i) step();
  expect_vec_near(ball->travel_velocity, {-6.4f, 0, 4.8f}, 1e-4f);
  // This is read in the very step of the bounce. The ball ends that step at the point of contact;
  // flying on with the rest of its motion would already put it about 0.04 away, outside the
  // tolerance.
  EXPECT_NEAR(ball->global_position().x, 2.5f - Ball::RADIUS, 0.01f);
  EXPECT_EQ(sounds("wall_hit"), 1u);
  EXPECT_EQ(sounds("ball_hit"), 0u);
  step(10);
  EXPECT_LT(ball->global_position().x, 2.0f);
  EXPECT_EQ(sounds("wall_hit"), 1u);
  (void)wall;
}

TEST_F(BallTest, StrikingAnotherBallBouncesOnlyTheMoverWithTheBallSound) {
  Ball* still = add_ball({2, 1, 0});
  Ball* mover = add_ball({0, 1, 0}, {8, 0, 0});
  // The centres meet at a distance of 0.6, so the mover turns at x = 1.4 in step 11. The other
  // steps carry it back and would reveal a second hit or a push given to the resting ball.
  step(20);
  EXPECT_LT(mover->travel_velocity.x, 0.0f);
  EXPECT_NEAR(glm::length(mover->travel_velocity), 8.0f, 1e-4f);
  EXPECT_EQ(still->travel_velocity, glm::vec3(0.0f));
  EXPECT_EQ(still->global_position(), glm::vec3(2, 1, 0));
  EXPECT_EQ(sounds("ball_hit"), 1u);
  EXPECT_EQ(sounds("wall_hit"), 0u);
}

// A body that takes the impact, or declines it.
struct Target : engine::StaticBody3D, game::BallImpactReceiver {
  // Returned to the ball as the answer to the impact: true means the body has dealt with it and
  // the ball plays no sound, false leaves the sound to the ball.
  bool consume = true;
  std::vector<glm::vec3> velocities_seen;
  std::vector<engine::KinematicCollision3D> contacts;
  // The velocity is copied during the call, because only then does it show whether the ball had
  // already bounced when the body was told.
  bool on_ball_impact(Ball& ball, const engine::KinematicCollision3D& collision) override {
    velocities_seen.push_back(ball.travel_velocity);
    contacts.push_back(collision);
    return consume;
  }
};

TEST_F(BallTest, ABodyThatTakesTheImpactIsCalledOnceAfterTheBounceAndSilencesTheBall) {
  auto* target = add_box<Target>({2, 1, 0}, {0.02f, 4, 4});  // face at x = 1.99
  // The player stands just beyond the target: the ball comes into the near band in the
  // very step in which it strikes.
  add_player({2.78f, 1, 0});
  // Twelve steps bring the centre to x = 1.6, with a gap of 0.48 to the hurtbox, still outside the
  // enter gap of about 0.417. The thirteenth is cut short by the target at x = 1.69, where the gap
  // is 0.39. Moving the player, the target or the speed breaks this coincidence.
  Ball* ball = add_ball({0, 1, 0}, {8, 0, 0});
  // The second condition ends the loop if the ball bounces without telling the target, so the
  // failure shows in the assertion below and not as a hang.
  while (target->contacts.empty() && ball->travel_velocity.x > 0) {
    EXPECT_FALSE(ball->is_near_player());
    step();
  }
  ASSERT_EQ(target->contacts.size(), 1u);
  expect_vec_near(target->velocities_seen[0], {-8, 0, 0}, 1e-4f);
  EXPECT_EQ(target->contacts[0].collider, target);
  EXPECT_NEAR(target->contacts[0].position.x, 1.99f, 0.01f);
  EXPECT_NEAR(std::abs(target->contacts[0].normal.x), 1.0f, 1e-4f);
  // The near check has to run even in a step whose impact was taken by another body.
  EXPECT_TRUE(ball->is_near_player());
  EXPECT_EQ(sounds("wall_hit"), 0u);
  step(10);
  EXPECT_EQ(target->contacts.size(), 1u);

  target->consume = false;
  ball->travel_velocity = {8, 0, 0};
  step(20);
  EXPECT_EQ(target->contacts.size(), 2u);
  EXPECT_EQ(sounds("wall_hit"), 1u);
}

TEST_F(BallTest, APassCloseByReportsANearMissWhenItLeavesTheBand) {
  add_player({0, 1, 0});
  std::vector<double> reported;
  state().near_miss.connect([&](double gap) { reported.push_back(gap); });
  // Passes 0.9 from the capsule's axis: a surface gap of 0.2 at the closest.
  Ball* close = add_ball({-4, 1, 0.9f}, {8, 0, 0});
  bool was_near = false;
  for (int i = 0; i < 40; ++i) {
    step();
    was_near = was_near || close->is_near_player();
    if (close->global_position().x < 0.0f) {
      EXPECT_TRUE(reported.empty());
    }
  }
  EXPECT_TRUE(was_near);
  EXPECT_FALSE(close->is_near_player());
  ASSERT_EQ(reported.size(), 1u);
  // What is reported is the gap at the moment of clearing, not the closest one of 0.2. The gap
  // grows by at most 8/60 per step, so the first value beyond 0.8 stays below about 0.933.
  EXPECT_GT(reported[0], Ball::NEAR_MISS_CLEAR_GAP);
  EXPECT_LT(reported[0], Ball::NEAR_MISS_CLEAR_GAP + 8.0 / 60.0);

  // Farther out than the enter gap: no report.
  close->travel_velocity = glm::vec3(0.0f);
  add_ball({-4, 1, -1.35f}, {8, 0, 0});  // closest gap 0.65
  step(60);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(BallTest, TheNearBandFollowsThePlayersHurtboxWhenItIsReplacedOrGone) {
  engine::CharacterBody3D* player = add_player({0, 1, 0});
  // Drifting slowly past, 0.2 from the hurtbox's surface.
  Ball* ball = add_ball({0, 1, 0.9f}, {0.6f, 0, 0});
  step();
  ASSERT_TRUE(ball->is_near_player());
  // The old hurtbox renamed, a new one far off: the band follows the new one.
  auto* old = player->get_node<engine::CollisionShape3D>("Hurtbox");
  old->set_name("Old");
  player->emplace_child<engine::CollisionShape3D>(
      "Hurtbox", std::make_shared<engine::CapsuleShape3D>(0.4f, 2.0f))->position = {0, 0, -5};
  step();
  // The old capsule is still 0.2 from the ball, so only its name rules it out. One step must be
  // enough, which means that a remembered hurtbox has to be dropped on a rename as well as on
  // removal.
  EXPECT_FALSE(ball->is_near_player());
  // Back by the ball, then gone altogether: nothing to be near.
  player->get_node<engine::CollisionShape3D>("Hurtbox")->position = {0, 0, 0};
  step();
  EXPECT_TRUE(ball->is_near_player());
  player->remove_child(player->get_node("Hurtbox"));
  player->remove_child(old);
  step();
  EXPECT_TRUE(ball->is_near_player());  // no hurtbox: the band keeps its last state
}

TEST_F(BallTest, APlayerWhoComesLaterIsFoundHoweverTheyJoinTheGroup) {
  std::vector<double> reported;
  state().near_miss.connect([&](double gap) { reported.push_back(gap); });
  // Drifting slowly past where the player will stand, 0.2 from the hurtbox's surface.
  Ball* ball = add_ball({0, 1, 0.9f}, {0.6f, 0, 0});
  step(5);
  EXPECT_FALSE(ball->is_near_player());
  // One who joins the group once in the tree.
  engine::CharacterBody3D* first = add_player({0, 1, 0});
  step();
  EXPECT_TRUE(ball->is_near_player());
  arena->remove_child(first);
  step();
  // One who enters the tree already in the group, far off: the ball leaves the band.
  auto later = std::make_unique<engine::CharacterBody3D>("Player");
  later->add_to_group("player");
  later->position = {0, 1, -6};
  later->emplace_child<engine::CollisionShape3D>("Hurtbox",
                                                 std::make_shared<engine::CapsuleShape3D>(0.4f, 2.0f));
  arena->add_child(std::move(later));
  step();
  // Leaving the band counts as a near miss however it comes about, here because the new player
  // stands about 6.9 away and not because the ball flew on; hence the one report.
  EXPECT_FALSE(ball->is_near_player());
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(BallTest, StrikingThePlayerEndsTheRoundSilentlyWithoutANearMissAndEveryBallFreezes) {
  engine::CharacterBody3D* player = add_player({0, 1, 0});
  int near_misses = 0;
  state().near_miss.connect([&](double) { ++near_misses; });
  // The ball is within the band from step 15 and strikes in step 18. So the near state is really
  // entered first, and the hit has to drop it without reporting a near miss.
  Ball* striker = add_ball({-3, 1, 0.2f}, {8, 0, 0});
  Ball* other = add_ball({0, 1, 6}, {0, 0, 8});
  bool entered = false;
  for (int i = 0; i < 40 && !state().is_round_over(); ++i) {
    step();
    entered = entered || striker->is_near_player();
  }
  EXPECT_TRUE(entered);
  EXPECT_EQ(state().phase, game::Phase::LOST);
  EXPECT_FALSE(striker->is_near_player());
  EXPECT_LT(striker->travel_velocity.x, 0.0f);  // it did bounce
  // The ball that struck glows; the others do not.
  ASSERT_NE(striker->mesh, nullptr);
  EXPECT_TRUE(striker->mesh->material->emission_enabled);
  EXPECT_FLOAT_EQ(striker->mesh->material->emission_energy, Ball::HIT_GLOW_ENERGY);
  EXPECT_FALSE(other->mesh->material->emission_enabled);
  const glm::vec3 striker_at = striker->global_position(), other_at = other->global_position();
  step(30);
  EXPECT_EQ(striker->global_position(), striker_at);
  EXPECT_EQ(other->global_position(), other_at);
  EXPECT_EQ(near_misses, 0);
  EXPECT_TRUE(audio.oneshot_plays.empty());
  (void)player;
}

TEST_F(BallTest, APlayerWhoWalksIntoABallIsStruckByIt) {
  // The ball flies away from the player, who has stepped into it from behind.
  add_player({0, 1, 0});
  // At 0.6 from the axis the ball overlaps the capsule by 0.1. Its velocity is mirrored although
  // it was already leaving, so it turns back toward the player.
  Ball* ball = add_ball({0.6f, 1, 0}, {8, 0, 0});
  step();
  EXPECT_EQ(state().phase, game::Phase::LOST);
  EXPECT_LT(ball->travel_velocity.x, 0.0f);
}

TEST_F(BallTest, WithoutAPlayerOrACapsuleThereIsNoNearMissCheck) {
  std::vector<double> reported;
  state().near_miss.connect([&](double gap) { reported.push_back(gap); });
  Ball* ball = add_ball({-4, 1, 0.9f}, {8, 0, 0});
  step(20);
  EXPECT_FALSE(ball->is_near_player());
  auto* player = add_player({0, 1, 0});
  // The box replaces the capsule under the same name. On this path a capsule would give a gap of
  // 0.2 and a report; with no radius and segment to measure against, the check must be left out.
  player->get_node<engine::CollisionShape3D>("Hurtbox")->set_shape(
      std::make_shared<engine::BoxShape3D>(glm::vec3(0.8f, 2, 0.8f)));
  ball->position = {-4, 1, 0.9f};
  step(60);
  EXPECT_FALSE(ball->is_near_player());
  EXPECT_TRUE(reported.empty());
}

}  // namespace
