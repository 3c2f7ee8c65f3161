#include "engine/physics/sphere_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr float CELL = 2.0f;

// The grid beside a plain list of the same spheres.
struct Scene {
  SphereGrid grid{CELL};
  struct Sphere {
    btVector3 centre;
    float radius;
    SphereGrid::Id id;
    bool live;
  };
  std::vector<Sphere> spheres;

  void add(const btVector3& centre, float radius) {
    spheres.push_back({centre, radius, 0, true});
    spheres.back().id = grid.insert(centre, radius, nullptr);
  }
  // Every live sphere but skip whose box meets [lo, hi], by looking at each.
  std::vector<SphereGrid::Id> brute_force(const btVector3& lo, const btVector3& hi,
                                          SphereGrid::Id skip = SphereGrid::NONE) const {
    std::vector<SphereGrid::Id> out;
    for (const Sphere& s : spheres) {
      bool meets = s.live && s.id != skip;
      for (int i = 0; i < 3; ++i)
        meets = meets && s.centre[i] + s.radius >= lo[i] && s.centre[i] - s.radius <= hi[i];
      if (meets) out.push_back(s.id);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<SphereGrid::Id> query(const btVector3& lo, const btVector3& hi,
                                    SphereGrid::Id skip = SphereGrid::NONE) const {
    std::vector<SphereGrid::Id> out;
    grid.query(
        lo, hi, [&](const SphereGrid::Entry& e) { out.push_back(e.id()); }, skip);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Each sphere's neighbours (the other spheres whose boxes meet its box grown by reach)
  // and a few boxes of every size, found both ways.
  void expect_same_as_brute_force(float reach, std::mt19937& rng) const {
    for (const Sphere& s : spheres) {
      if (!s.live) continue;
      const btVector3 grow(s.radius + reach, s.radius + reach, s.radius + reach);
      ASSERT_EQ(query(s.centre - grow, s.centre + grow, s.id),
                brute_force(s.centre - grow, s.centre + grow, s.id))
          << "around (" << s.centre.x() << ", " << s.centre.y() << ", " << s.centre.z() << ")";
    }
    std::uniform_real_distribution<float> u(-12.0f, 12.0f), size(0.0f, 30.0f);
    for (int i = 0; i < 50; ++i) {
      const btVector3 lo(u(rng), u(rng), u(rng));
      const btVector3 hi = lo + btVector3(size(rng), size(rng), size(rng)) * (i % 5 ? 0.1f : 1.0f);
      ASSERT_EQ(query(lo, hi), brute_force(lo, hi)) << "box " << i;
    }
  }
};

TEST(SphereGrid, FindsWhatABruteForceSearchFindsAsSpheresMoveComeAndGo) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-10.0f, 10.0f), unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> cell_index(-5, 5);
  Scene scene;
  for (int i = 0; i < 400; ++i) {
    btVector3 at(u(rng), u(rng), u(rng));
    // A quarter lie exactly on cell borders, in one, two or three axes.
    if (i % 4 == 0)
      for (int k = 0; k <= i % 3; ++k) at[k] = float(cell_index(rng)) * CELL;
    // A few are larger than half a cell, and reach over many cells.
    const float radius = i % 50 == 0 ? 3.5f : 0.05f + 0.95f * unit(rng);
    scene.add(at, radius);
  }
  // A crowd in one cell, more than the cell holds side by side.
  for (int i = 0; i < 30; ++i)
    scene.add(btVector3(0.1f + 1.8f * unit(rng), 0.1f + 1.8f * unit(rng), 0.1f + 1.8f * unit(rng)),
              0.3f);
  scene.expect_same_as_brute_force(0.4f, rng);

  for (int round = 0; round < 20; ++round) {
    for (auto& s : scene.spheres) {
      if (!s.live) continue;
      const float pick = unit(rng);
      if (pick < 0.05f) {
        // Very fast: across the whole scene in one move.
        s.centre = btVector3(u(rng), u(rng), u(rng)) * 3.0f;
      } else if (pick < 0.1f) {
        // Onto a border.
        s.centre =
            btVector3(float(cell_index(rng)) * CELL, s.centre.y(), float(cell_index(rng)) * CELL);
      } else {
        s.centre += btVector3(u(rng), u(rng), u(rng)) * 0.04f;
      }
      scene.grid.move(s.id, s.centre);
      EXPECT_EQ(scene.grid.sphere(s.id).centre, s.centre);
    }
    for (auto& s : scene.spheres)
      if (s.live && unit(rng) < 0.05f) {
        scene.grid.remove(s.id);
        s.live = false;
      }
    for (int k = 0; k < 10; ++k) scene.add(btVector3(u(rng), u(rng), u(rng)), 0.3f);
    scene.expect_same_as_brute_force(0.4f, rng);
    size_t live = 0;
    for (const auto& s : scene.spheres) live += s.live;
    EXPECT_EQ(scene.grid.size(), live);
  }
}

TEST(SphereGrid, SpheresFarOutOrNotFiniteAreStillFoundOrHarmless) {
  Scene scene;
  scene.add(btVector3(5e7f, 0, 0), 0.3f);  // beyond the cell coordinates
  scene.add(btVector3(NAN, 0, 0), 0.3f);
  scene.add(btVector3(1, 1, 1), 0.3f);
  std::mt19937 rng(3);
  scene.expect_same_as_brute_force(0.4f, rng);
  const btVector3 far(5e7f, 0, 0), reach(1, 1, 1);
  EXPECT_EQ(scene.query(far - reach, far + reach).size(), 1u);
  // A query box with no end finds all but the sphere that is nowhere.
  EXPECT_EQ(scene
                .query(btVector3(-INFINITY, -INFINITY, -INFINITY),
                       btVector3(INFINITY, INFINITY, INFINITY))
                .size(),
            2u);
  scene.grid.move(scene.spheres[1].id, btVector3(1.2f, 1, 1));
  EXPECT_EQ(scene.query(btVector3(0, 0, 0), btVector3(2, 2, 2)).size(), 2u);
}

TEST(SphereGrid, SpheresFlyingOutOnEverySideAndAGridEmptiedAndFilledElsewhere) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Scene scene;
  // Out of a ring, one after another and each farther: the region grows on every side,
  // until the farthest are too far for it to take in.
  for (int i = 0; i < 300; ++i) {
    const btVector3 way = btVector3(u(rng), u(rng), u(rng)).normalized();
    scene.add(way * (float(i) * 0.5f), 0.3f);
  }
  scene.expect_same_as_brute_force(0.4f, rng);
  // A crowd in one cell, more than it holds side by side, kept when the region grows again.
  for (int i = 0; i < 9; ++i) scene.add(btVector3(0.2f * float(i), 0.1f, 0.1f), 0.3f);
  scene.add(btVector3(-60.0f, 0.0f, 0.0f), 0.3f);
  scene.expect_same_as_brute_force(0.4f, rng);
  for (auto& s : scene.spheres) {
    s.centre *= 0.5f;
    scene.grid.move(s.id, s.centre);
  }
  scene.expect_same_as_brute_force(0.4f, rng);

  for (auto& s : scene.spheres) {
    scene.grid.remove(s.id);
    s.live = false;
  }
  for (int i = 0; i < 50; ++i)
    scene.add(btVector3(1000.0f, -500.0f, 2000.0f) + btVector3(u(rng), u(rng), u(rng)) * 2.0f,
              0.3f);
  scene.expect_same_as_brute_force(0.4f, rng);
  // The region of the spheres that went is gone with them.
  EXPECT_LT(scene.grid.cell_count(), 2000u);
}

TEST(SphereGrid, ASphereThatWandersFarLeavesNoTrailOfCells) {
  SphereGrid grid(CELL);
  const SphereGrid::Id wanderer = grid.insert(btVector3(0, 0, 0), 0.3f, nullptr);
  grid.insert(btVector3(0, 0, 0), 0.3f, nullptr);
  for (int i = 1; i <= 100000; ++i) grid.move(wanderer, btVector3(float(i) * CELL, 0, 0));
  EXPECT_LT(grid.cell_count(), 1000u);
}

}  // namespace
