/*
 * Checks how a coroutine started on a node waits on timers, on another coroutine and on a tween.
 * Sequencer's run() writes to a log owned by the test before and after its waits, so the last
 * entry shows how far it got. The log must be set before start(), because run() writes to it at
 * once; the tests then move time on by hand with tree.frame().
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

struct Sequencer : Node {
  using Node::Node;
  std::vector<std::string>* log = nullptr;

  Task inner() {
    log->push_back("inner start");
    co_await tree().create_timer(0.5);
    log->push_back("inner end");
  }
  Task run() {
    log->push_back("start");
    co_await tree().create_timer(1.0);
    log->push_back("after timer");
    co_await inner();
    log->push_back("after inner");
    auto tw = create_tween();
    tw->tween_interval(0.25);
    co_await *tw;
    log->push_back("after tween");
  }
};

}  // namespace

TEST(Task, WaitsOnTimersTasksAndTweensInOrder) {
  SceneTree tree;
  std::vector<std::string> log;
  auto* s = tree.root().emplace_child<Sequencer>("S");
  s->log = &log;
  s->start(s->run());
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs at once up to its first wait
  // 59 frames make about 0.983 s, just short of the 1.0 s timer. The two frames after them leave
  // one spare for rounding.
  for (int i = 0; i < 59; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(log.size(), 1u);
  for (int i = 0; i < 2; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(log.back(), "inner start");
  for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after timer", "inner start", "inner end",
                                           "after inner", "after tween"}));
}

TEST(Task, TimersCountThroughThePauseWhileTweensOfPausedNodesWait) {
  SceneTree tree;
  std::vector<std::string> log;
  auto* s = tree.root().emplace_child<Sequencer>("S");
  s->log = &log;
  s->start(s->run());
  tree.set_paused(true);
  // 200 frames make about 3.3 s, well past the 1.0 s and 0.5 s timers together.
  for (int i = 0; i < 200; ++i) tree.frame(1.0 / 60.0);
  // The timers ran out during the pause; the tween of the paused node did not.
  EXPECT_EQ(log.back(), "after inner");
  tree.set_paused(false);
  for (int i = 0; i < 20; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(log.back(), "after tween");
}

TEST(Task, ACoroutineDiesWithItsNodeAndNeverResumesAfterwards) {
  SceneTree tree;
  std::vector<std::string> log;
  auto* s = tree.root().emplace_child<Sequencer>("S");
  s->log = &log;
  s->start(s->run());
  s->queue_free();
  tree.frame(1.0 / 60.0);
  for (int i = 0; i < 300; ++i) tree.frame(1.0 / 60.0);  // its timer runs out with no one waiting
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}
