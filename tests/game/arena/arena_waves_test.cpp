// The waves of the arena: the difficulty handler, the queue and runner, the fallback
// balls, and the pure colour and direction functions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using game::Arena;
using game::BallSpawner;
constexpr double PI = std::numbers::pi;

void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The hue (0..1) of an RGB colour, by the usual hexcone formula.
double hue_of(engine::Color c) {
  const double hi = std::max({c.r, c.g, c.b});
  const double lo = std::min({c.r, c.g, c.b});
  const double d = hi - lo;
  // A grey has no hue, and returning here also keeps the divisions below from dividing by zero.
  if (d <= 0.0) return 0.0;
  double h;
  if (hi == c.r) {
    // fmod keeps the sign, so reds that lean to blue come out negative. For (1, 0, 0.5) this gives
    // -0.5, which becomes -0.083 after the division by 6 and wraps to 0.917 on return.
    h = std::fmod((c.g - c.b) / d, 6.0);
  } else if (hi == c.g) {
    h = (c.b - c.r) / d + 2.0;
  } else {
    h = (c.r - c.g) / d + 4.0;
  }
  h /= 6.0;
  return h < 0.0 ? h + 1.0 : h;
}

TEST(ArenaGenerationColor, HuesFollowTheGoldenStepAndStayApart) {
  // Each generation adds 0.618 and keeps the fraction: generation 2 is at 1.236, so 0.236, and
  // generation 5 at 3.090, so 0.090.
  const double expected[] = {0.0, 0.618, 0.236, 0.854, 0.472, 0.090};
  for (int g = 0; g < 6; ++g) EXPECT_NEAR(hue_of(Arena::generation_color(g)), expected[g], 1e-3);
  EXPECT_EQ(Arena::generation_color(5), Arena::generation_color(5));
  const engine::Color c = Arena::generation_color(3);
  EXPECT_NEAR(std::max({c.r, c.g, c.b}), 0.95, 1e-5);  // value
  // Saturation is one minus the smallest channel over the largest. With a value of 0.95 and a
  // saturation of 0.85 the smallest channel is 0.1425.
  EXPECT_NEAR(1.0 - std::min({c.r, c.g, c.b}) / 0.95, 0.85, 1e-5);  // saturation
  EXPECT_EQ(c.a, 1.0f);
  for (int a = 0; a < 30; ++a) {
    for (int b = a + 1; b < 30; ++b) {
      double gap = std::abs(hue_of(Arena::generation_color(a)) -
                            hue_of(Arena::generation_color(b)));
      // Hue is a circle, so the shorter way round counts: 0.99 and 0.01 differ by 0.98 directly
      // but by only 0.02 across the wrap.
      gap = std::min(gap, 1.0 - gap);
      EXPECT_GT(gap, 0.01) << a << " and " << b;
    }
  }
}

TEST(ArenaWaveLaunchDirection, HeadingFromXTowardZAndPitchUp) {
  EXPECT_FLOAT_EQ(Arena::wave_launch_direction(0.7, 0.0).y, 0.0f);
  EXPECT_LT(Arena::wave_launch_direction(0.7, -0.3).y, 0.0f);
  EXPECT_GT(Arena::wave_launch_direction(0.7, 0.3).y, 0.0f);
  EXPECT_NEAR(glm::length(Arena::wave_launch_direction(1.2, 0.25)), 1.0f, 1e-6);
  // A heading of a quarter turn must point along +z. This fixes the sense of rotation that the fan
  // tests rely on when they read headings back with atan2(z, x).
  const glm::vec3 toward_z = Arena::wave_launch_direction(PI / 2.0, 0.0);
  EXPECT_NEAR(toward_z.x, 0.0f, 1e-6);
  EXPECT_NEAR(toward_z.z, 1.0f, 1e-6);
}

// A thrown first ball and a player kept out of the balls' way, so no hit ends the round.
// The steps come from the test alone unless it turns the ramp back on.
class ArenaWaveTest : public ArenaFixture {
 protected:
  // Opens the arena and gets the round playing. With aiming disabled it is playing as soon as it
  // opens, so the throw request is skipped.
  Arena* play(game::ArenaSceneOptions scene_options = {}) {
    Arena* arena = open(scene_options);
    if (scene_options.aim_and_throw_enabled) arena->on_throw_requested();
    state().ramp_enabled = false;
    arena->player()->remove_from_group("player");
    return arena;
  }
  BallSpawner* ring(Arena* arena) { return arena->room_builder()->ball_spawner(); }
  // Rounds to the nearest frame, since truncating could lose one when the quotient lands just
  // below a whole number.
  int frames_for(double seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }
  // Frames until the arena holds `count` balls, checked before the next physics step
  // moves the newcomers (fired from one point, they soon bounce off each other).
  void run_until_balls(size_t count) {
    // The cap of ten seconds ends the loop if a wave never fires. The caller's own check of the
    // ball count then reports it.
    for (int i = 0; i < frames_for(10.0) && balls().size() < count; ++i) frames(1);
  }
};

TEST_F(ArenaWaveTest, AStepWarnsFlashesAndFiresOnTime) {
  Arena* arena = play();
  BallSpawner* spawner = ring(arena);
  step_to(2);
  EXPECT_EQ(state().wave_number, 2);
  EXPECT_EQ(arena->current_generation(), 1);
  EXPECT_TRUE(arena->wave_in_progress());
  EXPECT_EQ(spawner->emission_color(), BallSpawner::WARNING_COLOR);

  // Stops two frames short of the 5 second warning's end. The three frames after that land one
  // frame past it, so the change of colour is pinned without depending on the exact frame.
  frames(frames_for(5.0) - 2);
  EXPECT_EQ(spawner->emission_color(), BallSpawner::WARNING_COLOR);
  frames(3);
  EXPECT_EQ(spawner->emission_color(), BallSpawner::FIRE_COLOR);
  EXPECT_EQ(balls().size(), 1u);
  EXPECT_EQ(effect_plays("throw"), 1);  // the opening throw only

  // One frame of the 0.4 second flash has already run, so this ends two frames before the firing
  // at 5.4 seconds, and the next four end two frames after it.
  frames(frames_for(0.4) - 3);
  EXPECT_EQ(balls().size(), 1u);
  frames(4);
  ASSERT_EQ(balls().size(), 2u);
  EXPECT_EQ(effect_plays("throw"), 2);
  EXPECT_EQ(spawner->emission_color(), BallSpawner::DORMANT_COLOR);
  EXPECT_EQ(arena->spawned_ball_count(), 2);
  EXPECT_FALSE(arena->wave_in_progress());
}

// In a colour vision's palette the waves take its tints in turn.
TEST_F(ArenaWaveTest, AColourVisionTintsTheWavesFromItsPalette) {
  // Chosen before play() so that the palette is in force from the moment the arena opens.
  services->settings.options.colour_vision = game::ColourVision::TRITANOPIA;
  play();
  step_to(4, 1.5);
  run_until_balls(4);
  const auto& tints = game::ColourPalette::of(game::ColourVision::TRITANOPIA).generation_tints;
  // Starts at 1 to skip the thrown ball. The first wave is generation 1 and takes the first tint,
  // index 0.
  for (size_t i = 1; i < balls().size(); ++i)
    EXPECT_EQ(balls()[i]->mesh->material->albedo_color, tints[0]);
}

TEST_F(ArenaWaveTest, WaveBallsLeaveTheRingInAFanWithTheirGenerationsTint) {
  Arena* arena = play();
  const glm::vec3 at = ring(arena)->global_position();
  // One ball is already in play, so this wave fires 39, enough to sample the spread of the random
  // fan. The 1.5 multiplies the speed of the new balls.
  step_to(40, 1.5);
  run_until_balls(40);
  std::vector<game::Ball*> all = balls();
  ASSERT_EQ(all.size(), 40u);
  const double a0 = PI / 2.0;  // the Classic ring faces +z
  for (size_t i = 1; i < all.size(); ++i) {
    game::Ball* ball = all[i];
    EXPECT_EQ(ball->mesh->material->albedo_color, Arena::generation_color(1));
    EXPECT_NE(ball->mesh->material->albedo_texture, nullptr);
    const glm::vec3 v = ball->travel_velocity;
    EXPECT_NEAR(glm::length(v), game::Ball::SPEED * 1.5, 1e-3);
    const double heading = std::atan2(v.z, v.x);
    const double pitch = std::asin(v.y / glm::length(v));
    EXPECT_LE(std::abs(heading - a0), Arena::WAVE_ANGLE_HALF_SPREAD + 1e-5);
    EXPECT_LE(std::abs(pitch), Arena::WAVE_PITCH_HALF_SPREAD + 1e-5);
    expect_near(ball->global_position(), at);
  }
}

TEST_F(ArenaWaveTest, TheOctagonFiresAroundItsRingsFacing) {
  state().set_room_shape("Octagon");
  Arena* arena = play();
  step_to(30);
  run_until_balls(30);
  ASSERT_EQ(balls().size(), 30u);
  // The Octagon's ring hangs at positive x and z, so facing the centre means heading toward
  // negative x and z, which is -135 degrees.
  const double a0 = -3.0 * PI / 4.0;
  for (size_t i = 1; i < balls().size(); ++i) {
    const glm::vec3 v = balls()[i]->travel_velocity;
    double off = std::atan2(v.z, v.x) - a0;
    // Brings the difference into -180 to 180 degrees. A heading of 170 degrees is 305 away from
    // -135 by subtraction, but really only -55.
    off = std::remainder(off, 2.0 * PI);
    EXPECT_LE(std::abs(off), Arena::WAVE_ANGLE_HALF_SPREAD + 1e-5);
  }
  EXPECT_EQ(arena->spawned_ball_count(), 30);
}

TEST_F(ArenaWaveTest, AStepDuringAWaveWaitsInTheQueueAndTheCountBelongsToTheFiring) {
  Arena* arena = play();
  step_to(2);
  frames(60);
  step_to(4);
  ASSERT_EQ(arena->wave_queue().size(), 1u);
  // The queue holds the generation of the waiting wave, not a number of balls. The number is
  // worked out at firing, from the target less the balls already spawned.
  EXPECT_EQ(arena->wave_queue().front(), 2);
  EXPECT_EQ(state().wave_number, 3);

  // The first wave fires what both steps asked for.
  frames(frames_for(5.4) - 60 + 1);
  EXPECT_EQ(balls().size(), 4u);
  EXPECT_TRUE(arena->wave_in_progress());
  EXPECT_TRUE(arena->wave_queue().empty());
  EXPECT_EQ(ring(arena)->emission_color(), BallSpawner::WARNING_COLOR);

  // The second runs its full warning and flash, plays "throw", and fires nothing.
  frames(frames_for(5.4) + 1);
  EXPECT_EQ(balls().size(), 4u);
  // The opening throw and the two waves make three, though the second wave adds no ball.
  EXPECT_EQ(effect_plays("throw"), 3);
  EXPECT_FALSE(arena->wave_in_progress());
  EXPECT_EQ(ring(arena)->emission_color(), BallSpawner::DORMANT_COLOR);
}

TEST_F(ArenaWaveTest, TheMediumRampFiresOneTwoAndOneBall) {
  Arena* arena = play();
  // Turned back on before a frame has run, so the ramp's steps are timed from the start of the
  // round.
  state().ramp_enabled = true;
  std::vector<int> fired;
  int before = arena->spawned_ball_count();
  // Steps at 10, 20 and 30 s; the third wave has fired by 35.4 s.
  for (int i = 0; i < frames_for(36.0); ++i) {
    frames(1);
    // A wave adds its balls within one frame, so the growth between two frames is the size of a
    // wave. The opening ball and 1 + 2 + 1 give the target of 5.
    if (arena->spawned_ball_count() != before) {
      fired.push_back(arena->spawned_ball_count() - before);
      before = arena->spawned_ball_count();
    }
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(state().target_ball_count, 5);
  EXPECT_EQ(balls().size(), 5u);
}

TEST_F(ArenaWaveTest, AWaveUnderWayWhenTheRoundEndsStillFiresItsStillBalls) {
  Arena* arena = play();
  step_to(3);
  frames(60);
  // The round is lost in the middle of the warning. The wave must run on to its firing, and the
  // ten frames after it show that the new balls stay in the ring.
  state().register_hit();
  frames(frames_for(5.4));
  ASSERT_EQ(balls().size(), 3u);
  const glm::vec3 at = ring(arena)->global_position();
  frames(10);
  for (size_t i = 1; i < 3; ++i) expect_near(balls()[i]->global_position(), at);
}

TEST_F(ArenaWaveTest, WithoutARoomTheNewBallsAppearAtOnceAndFlyAtThePlayer) {
  Arena* arena = play({.aim_and_throw_enabled = false, .room_builder = false});
  step_to(2);
  // Read without running a frame, to show that the balls appear during the step itself, with no
  // warning or flash.
  const size_t before_second = balls().size();
  step_to(4);
  EXPECT_EQ(before_second, 2u);
  ASSERT_EQ(balls().size(), 4u);
  EXPECT_EQ(arena->spawned_ball_count(), 4);
  EXPECT_FALSE(arena->wave_in_progress());
  EXPECT_TRUE(arena->wave_queue().empty());
  EXPECT_EQ(state().wave_number, 3);
  const glm::vec3 player = arena->player()->global_position();
  // Indices 2 and 3 are the balls of the second step, hence the tint of generation 2. No frame has
  // moved them, so their positions are still the spawn points.
  for (size_t i = 2; i < 4; ++i) {
    game::Ball* ball = balls()[i];
    const glm::vec3 p = ball->global_position();
    EXPECT_FLOAT_EQ(p.y, Arena::FALLBACK_SPAWN_HEIGHT);
    EXPECT_LE(std::abs(p.x), 8.0f);
    EXPECT_LE(std::abs(p.z), 8.0f);
    EXPECT_FLOAT_EQ(ball->travel_velocity.y, 0.0f);
    glm::vec3 to_player = player - p;
    // The balls start at their own height but fly level, so only the horizontal part of the way to
    // the player can match.
    to_player.y = 0.0f;
    expect_near(glm::normalize(ball->travel_velocity), glm::normalize(to_player));
    EXPECT_EQ(ball->mesh->material->albedo_color, Arena::generation_color(2));
  }
  EXPECT_EQ(effect_plays("throw"), 0);
}

}  // namespace
