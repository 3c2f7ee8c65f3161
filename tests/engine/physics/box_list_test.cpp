/*
 * Compares BoxList queries with a plain scan of the same boxes while boxes are inserted, moved and
 * removed at random. Each Box keeps its bounds, its id in the list and whether it is live, and its
 * address is the user pointer given to the list. The generator has a fixed seed, so a failure can
 * be repeated.
 */
#include "engine/physics/box_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace engine;

namespace {

TEST(BoxList, FindsWhatABruteForceSearchFindsAsBoxesMoveComeAndGo) {
  struct Box {
    btVector3 lo, hi;
    BoxList::Id id;
    bool live;
  };
  std::vector<Box> boxes;
  BoxList list;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-10.0f, 10.0f), size(0.0f, 6.0f);
  auto random_box = [&](btVector3& lo, btVector3& hi) {
    lo = btVector3(u(rng), u(rng), u(rng));
    hi = lo + btVector3(size(rng), size(rng), size(rng));
  };
  // The user of each box is its own record, so a query tells which boxes it found.
  auto add = [&] {
    boxes.push_back({});
    random_box(boxes.back().lo, boxes.back().hi);
    boxes.back().live = true;
  };
  auto expect_same = [&] {
    for (int q = 0; q < 40; ++q) {
      btVector3 lo, hi;
      random_box(lo, hi);
      std::vector<const void*> expected, found;
      for (const Box& b : boxes) {
        bool meets = b.live;
        // Boxes meet when their ranges overlap on all three axes; touching counts.
        for (int i = 0; i < 3; ++i) meets = meets && b.hi[i] >= lo[i] && b.lo[i] <= hi[i];
        if (meets) expected.push_back(&b);
      }
      list.query(lo, hi, [&](void* user) { found.push_back(user); });
      // Sorting makes the order of the query's results irrelevant, yet a box found twice still
      // fails.
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << "query " << q;
    }
  };

  // The list holds pointers into this vector, so it must never reallocate. At most 30 + 10 * 7 =
  // 100 boxes are added.
  boxes.reserve(400);
  for (int i = 0; i < 30; ++i) add();
  for (Box& b : boxes) b.id = list.insert(b.lo, b.hi, &b);
  expect_same();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 10; ++round) {
    for (Box& b : boxes) {
      if (!b.live) continue;
      if (unit(rng) < 0.2f) {
        list.remove(b.id);
        // Removed boxes stay in the vector, since erasing one would shift the addresses of those
        // after it.
        b.live = false;
      } else {
        random_box(b.lo, b.hi);
        list.move(b.id, b.lo, b.hi);
      }
    }
    expect_same();
    for (int k = 0; k < 7; ++k) {
      add();
      boxes.back().id = list.insert(boxes.back().lo, boxes.back().hi, &boxes.back());
    }
    expect_same();
    EXPECT_EQ(list.size(), size_t(std::count_if(boxes.begin(), boxes.end(),
                                                [](const Box& b) { return b.live; })));
  }
}

}  // namespace
