/*
 * Drives a ball spawner's ring through its looks and reads back colour and emission energy after
 * counted frames. The spawner's warning and fire are coroutine tasks handed to a node's start(),
 * and they advance only while the tree is stepped, so the tests alternate between running time and
 * checking values. One fixture steps a bare tree for exact timing, the other adds the game's
 * services so that the flashing and colour options can be changed between runs.
 */
#include "game/arena/ball_spawner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "support/game_fixture.hpp"

using engine::SceneTree;
using engine::Task;
using game::BallSpawner;

namespace {

constexpr double DT = 1.0 / 60.0;

// A tree with one spawner in it, stepped by whole frames.
struct SpawnerFixture : ::testing::Test {
  SceneTree tree;
  // Built from the tree's root, so it has to stay declared after the tree: members are initialised
  // in order of declaration.
  BallSpawner* spawner = tree.root().emplace_child<BallSpawner>();

  // Whole frames only: seconds are given in multiples of 1/60.
  void run(double seconds) {
    // Rounding absorbs the error of dividing by an inexact 1/60: 0.05 s gives 3 frames, 0.15 s
    // gives 9. The check below fails for a time that is no whole number of frames, since later
    // energy checks would then be off by part of a frame.
    const long frames = std::lround(seconds / DT);
    EXPECT_NEAR(frames * DT, seconds, 1e-9);
    for (long i = 0; i < frames; ++i) tree.frame(DT);
  }
  // One frame more, past an end that falls on a frame boundary.
  void step() { tree.frame(DT); }
  void expect_color(const engine::Color& want) const { EXPECT_EQ(spawner->emission_color(), want); }
};

// The wave runner's order: warning, then fire, then dormant.
struct Sequence {
  bool warned = false, fired = false;
  // The coroutine keeps only a pointer to this Sequence and a reference to the spawner. A test
  // that reads the flags must therefore let the Sequence live for as long as the task may resume.
  Task run(BallSpawner& s, double warning) {
    co_await s.play_warning(warning);
    warned = true;
    co_await s.play_fire();
    fired = true;
    s.go_dormant();
  }
};

}  // namespace

TEST_F(SpawnerFixture, RingIsAnUnshadedGlowingTorusThatStartsDormant) {
  auto* ring = spawner->get_node<engine::MeshInstance3D>("Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring->mesh, nullptr);
  const engine::Aabb box = ring->get_aabb();
  EXPECT_NEAR(box.size.x, 2 * BallSpawner::RING_OUTER_RADIUS, 1e-3);
  EXPECT_NEAR(box.size.z, 2 * BallSpawner::RING_OUTER_RADIUS, 1e-3);
  // A torus lying flat is as high as its tube is thick, which is the outer radius minus the inner
  // one.
  EXPECT_NEAR(box.size.y, BallSpawner::RING_OUTER_RADIUS - BallSpawner::RING_INNER_RADIUS, 1e-3);
  const auto& m = *spawner->material();
  EXPECT_TRUE(m.unshaded);
  EXPECT_TRUE(m.emission_enabled);
  EXPECT_EQ(m.albedo_color, BallSpawner::DORMANT_COLOR);
  EXPECT_EQ(ring->active_material(), &m);
  expect_color(BallSpawner::DORMANT_COLOR);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), BallSpawner::DORMANT_ENERGY);
  // Two spawners never share a look.
  auto* other = tree.root().emplace_child<BallSpawner>("Other");
  // Colour and energy are written to the material at run time, so a shared one would make every
  // ring light up with the first.
  EXPECT_NE(other->material(), spawner->material());
}

TEST_F(SpawnerFixture, WarningFlickersRedUntilItsTimeIsUpThenHoldsStill) {
  // The colour changes as soon as the task starts, while the energy climbs from the dormant 0.6.
  // The rise takes 0.15 s to 3.0, the fall 0.15 s to 0.9, and then it repeats.
  auto& task = spawner->start(spawner->play_warning(1.0));
  expect_color(BallSpawner::WARNING_COLOR);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), BallSpawner::DORMANT_ENERGY);
  // Sine in-out from 0.6 to 3.0: a quarter of the way at a third of the rise.
  run(0.05);
  // A third of the rise gives (1 - cos 60°) / 2 = 0.25, so the energy is 0.6 + 2.4 * 0.25 = 1.2.
  EXPECT_NEAR(spawner->emission_energy(), 0.6 + 2.4 * 0.25, 1e-3);
  run(0.1);
  EXPECT_NEAR(spawner->emission_energy(), 3.0, 1e-3);
  run(0.15);
  EXPECT_NEAR(spawner->emission_energy(), 0.9, 1e-3);
  run(0.15);
  EXPECT_NEAR(spawner->emission_energy(), 3.0, 1e-3);  // the loop goes on
  EXPECT_TRUE(spawner->is_flickering());
  // 0.95 s have now run of the 1.0 s asked for.
  run(0.5);
  EXPECT_FALSE(task.done());
  run(0.05);
  step();
  EXPECT_TRUE(task.done());
  EXPECT_FALSE(spawner->is_flickering());
  expect_color(BallSpawner::WARNING_COLOR);
  // The flicker stops wherever it happens to be, so the test compares with the value found here
  // and not with a fixed level.
  const float held = spawner->emission_energy();
  run(0.2);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), held);
}

TEST_F(SpawnerFixture, FireFlashesGreenToThePeakAndSettlesLow) {
  auto& task = spawner->start(spawner->play_fire());
  expect_color(BallSpawner::FIRE_COLOR);
  // The flash climbs for 0.1 s and falls for 0.3 s, both linearly: halfway up is 2.8, halfway down
  // 2.95.
  run(0.05);
  EXPECT_NEAR(spawner->emission_energy(), (0.6 + 5.0) / 2, 1e-3);  // linear
  run(0.05);
  EXPECT_NEAR(spawner->emission_energy(), 5.0, 1e-3);
  run(0.15);
  EXPECT_NEAR(spawner->emission_energy(), (5.0 + 0.9) / 2, 1e-3);
  EXPECT_FALSE(task.done());
  run(0.15);
  step();
  EXPECT_TRUE(task.done());
  EXPECT_FLOAT_EQ(spawner->emission_energy(), BallSpawner::WARNING_LOW_ENERGY);
  // A finished flash stays green at the low energy until go_dormant() is called.
  run(1.0);
  expect_color(BallSpawner::FIRE_COLOR);
  spawner->go_dormant();
  expect_color(BallSpawner::DORMANT_COLOR);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), BallSpawner::DORMANT_ENERGY);
}

TEST_F(SpawnerFixture, GoDormantStopsTheWarningButNotAFlash) {
  spawner->start(spawner->play_warning(10.0));
  run(0.1);
  spawner->go_dormant();
  EXPECT_FALSE(spawner->is_flickering());
  run(0.2);
  expect_color(BallSpawner::DORMANT_COLOR);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), BallSpawner::DORMANT_ENERGY);

  auto& flash = spawner->start(spawner->play_fire());
  run(0.1);
  // Called at the peak, 0.1 s into the flash. The fall still passes 2.95 at 0.25 s and the task
  // still finishes, so going dormant ends a flicker but leaves a running flash in charge of the
  // energy.
  spawner->go_dormant();
  run(0.15);
  EXPECT_NEAR(spawner->emission_energy(), (5.0 + 0.9) / 2, 1e-3);
  run(0.15);
  step();
  EXPECT_TRUE(flash.done());
}

TEST_F(SpawnerFixture, LooksFollowOneAnotherInTheWaveOrder) {
  Sequence seq;
  auto& task = spawner->start(seq.run(*spawner, 5.0));
  run(4.9);
  EXPECT_FALSE(seq.warned);
  expect_color(BallSpawner::WARNING_COLOR);
  run(0.1);
  step();
  EXPECT_TRUE(seq.warned);
  expect_color(BallSpawner::FIRE_COLOR);
  // Counted from the extra frame above, 0.4 s covers the whole flash, and the sequence goes
  // dormant as soon as it ends.
  run(0.4);
  EXPECT_TRUE(seq.fired);
  EXPECT_TRUE(task.done());
  expect_color(BallSpawner::DORMANT_COLOR);
}

TEST_F(SpawnerFixture, PauseFreezesTheFlickerAndFlashButNotTheWarningTime) {
  Sequence seq;
  spawner->start(seq.run(*spawner, 1.0));
  run(0.1);
  const float before_pause = spawner->emission_energy();
  tree.set_paused(true);
  run(0.5);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), before_pause);
  EXPECT_FALSE(seq.warned);
  // The warning's time runs out during the pause: green at once, the flash waits.
  run(0.4);
  step();
  EXPECT_TRUE(seq.warned);
  expect_color(BallSpawner::FIRE_COLOR);
  const float frozen = spawner->emission_energy();
  run(2.0);
  EXPECT_FALSE(seq.fired);
  EXPECT_FLOAT_EQ(spawner->emission_energy(), frozen);
  tree.set_paused(false);
  // The flash starts its climb only now, so it needs the full 0.1 s to reach the peak.
  run(0.1);
  EXPECT_NEAR(spawner->emission_energy(), BallSpawner::FIRE_PEAK_ENERGY, 1e-3);
  EXPECT_FALSE(seq.fired);
  run(0.3);
  step();
  EXPECT_TRUE(seq.fired);
  expect_color(BallSpawner::DORMANT_COLOR);
}

TEST_F(SpawnerFixture, AnEarlierWarningEndingLeavesALaterOneFlickering) {
  spawner->start(spawner->play_warning(0.5));
  run(0.2);
  auto& second = spawner->start(spawner->play_warning(2.0));
  // The first warning ended at 0.5 s and it is now 0.6 s; the second runs until 2.2 s. The first
  // must not stop a flicker that now belongs to the second.
  run(0.4);
  EXPECT_TRUE(spawner->is_flickering());
  EXPECT_FALSE(second.done());
}

TEST_F(SpawnerFixture, BasisTurnsTheFiringDirection) {
  // The octagon's first edge: along (-0.7071, 0, 0.7071), firing toward the centre.
  const float r = std::sqrt(0.5f);
  // The columns are right, firing direction and up. Their determinant is -1, so this is a mirror
  // image and not a rotation, and facing() must return the second column unchanged.
  const glm::mat3 mirrored(glm::vec3(-r, 0, r), glm::vec3(-r, 0, -r), glm::vec3(0, 1, 0));
  spawner->set_basis(mirrored);
  const glm::vec3 f = spawner->facing();
  EXPECT_NEAR(f.x, -r, 1e-5);
  EXPECT_NEAR(f.y, 0.0f, 1e-5);
  EXPECT_NEAR(f.z, -r, 1e-5);
  EXPECT_NEAR(glm::dot(spawner->right(), glm::vec3(-r, 0, r)), 1.0f, 1e-5);
}

TEST_F(SpawnerFixture, ADeadSpawnerEndsItsWarningQuietly) {
  Sequence seq;
  auto* holder = tree.root().emplace_child<engine::Node>("Holder");
  // The task belongs to another node, so it outlives the spawner it awaits. The sequence must not
  // go on past its first wait, or it would use a spawner that is gone.
  holder->start(seq.run(*spawner, 0.5));
  spawner->queue_free();
  run(1.0);
  EXPECT_FALSE(seq.warned);
}

namespace {

struct SpawnerLooksFixture : test_support::GameFixture {
  BallSpawner* spawner = tree.root().emplace_child<BallSpawner>();

  // The warning's flashes per second, counted from the energy the ring shows frame by
  // frame over `seconds` of warning, and the ratio of its brightest to its dimmest frame.
  std::pair<double, double> warning_flashes(double seconds) {
    engine::Task warning = spawner->play_warning(seconds);
    spawner->start(std::move(warning));
    std::vector<float> energy;
    for (int i = 0; i < std::lround(seconds * 60.0); ++i) {
      frames(1);
      energy.push_back(spawner->emission_energy());
    }
    int peaks = 0;
    // A peak is higher than the frame before and no lower than the one after, so two equal frames
    // at the top count once. With a 0.3 s cycle, 5 s hold about 17 peaks, or 3.4 a second.
    for (size_t i = 1; i + 1 < energy.size(); ++i)
      peaks += energy[i] > energy[i - 1] && energy[i] >= energy[i + 1];
    // The first half second is left out because the climb from the dormant energy would lower the
    // minimum. The warning must therefore last longer than 30 frames.
    const auto [lo, hi] = std::minmax_element(energy.begin() + 30, energy.end());
    return {peaks / seconds, *hi / *lo};
  }
};

}  // namespace

// The ring's warning flickers over three times a second by default; with "Reduce flashing"
// under three, and softer, in every colour vision.
TEST_F(SpawnerLooksFixture, ReduceFlashingKeepsTheWarningUnderThreeFlashesASecond) {
  const auto [rate, contrast] = warning_flashes(5.0);
  EXPECT_GT(rate, 3.0);
  services->settings.options.reduce_flashing = true;
  for (game::ColourVision vision :
       {game::ColourVision::DEFAULT, game::ColourVision::DEUTERANOPIA,
        game::ColourVision::PROTANOPIA, game::ColourVision::TRITANOPIA}) {
    services->settings.options.colour_vision = vision;
    const auto [reduced_rate, reduced_contrast] = warning_flashes(5.0);
    EXPECT_LT(reduced_rate, 3.0) << game::ColourPalette::name(vision);
    EXPECT_GT(reduced_rate, 1.0) << "it still flickers";
    // The full swing from 0.9 to 3.0 is a ratio of about 3.3, so the reduced one has to stay below
    // about 2.
    EXPECT_LT(reduced_contrast, contrast * 0.6);
    EXPECT_EQ(spawner->emission_color(), game::ColourPalette::of(vision).ring_warning);
  }
}

// The fire flash is one flash; reduced, it rises more slowly to a lower peak.
TEST_F(SpawnerLooksFixture, ReduceFlashingSoftensTheFireFlash) {
  auto peak_of_fire = [&] {
    spawner->start(spawner->play_fire());
    float peak = 0.0f;
    // 40 frames are about 0.67 s, longer than the 0.4 s of the ordinary flash.
    for (int i = 0; i < 40; ++i) {
      frames(1);
      peak = std::max(peak, spawner->emission_energy());
    }
    return peak;
  };
  EXPECT_NEAR(peak_of_fire(), BallSpawner::FIRE_PEAK_ENERGY, 0.3f);
  services->settings.options.reduce_flashing = true;
  EXPECT_NEAR(peak_of_fire(), BallSpawner::REDUCED_FIRE_PEAK_ENERGY, 0.3f);
}
