#include "engine/core/scene_tree.hpp"

#include <gtest/gtest.h>

namespace {

constexpr double DT = 1.0 / 60.0;

// Waits on ten half-second timers in a row, or on ten half-second tweens, then notes the time.
struct Chain : engine::Node {
  explicit Chain(bool tweens) : Node("Chain"), use_tweens(tweens) {}
  engine::Task run() {
    for (int i = 0; i < 10; ++i) {
      if (use_tweens) {
        auto tween = create_tween();
        tween->tween_interval(0.5);
        co_await *tween;
      } else {
        co_await tree().create_timer(0.5);
      }
      ++steps;
    }
    done = true;
  }
  bool use_tweens;
  int steps = 0;
  bool done = false;
};

}  // namespace

// A wait that begins when another ends starts counting in the next frame, so a chain of
// waits takes as long as their sum and never loses a frame at each link.
TEST(SceneTreeTest, ChainedWaitsAddUpToTheirSum) {
  for (bool tweens : {false, true}) {
    SCOPED_TRACE(tweens ? "tweens" : "timers");
    engine::SceneTree tree;
    auto* chain = tree.root().emplace_child<Chain>(tweens);
    chain->start(chain->run());
    int frames = 0;
    while (!chain->done && frames < 1000) {
      tree.frame(DT);
      ++frames;
    }
    EXPECT_NEAR(frames * DT, 5.0, 1.5 * DT);
  }
}
