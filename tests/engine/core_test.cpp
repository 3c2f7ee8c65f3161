/*
 * Checks that a node passed to queue_free() stays in the tree until the frame ends, and that a
 * pause stops ordinary nodes but not one set to ProcessMode::ALWAYS or its inheriting child.
 * Counter nodes count their callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

struct Counter : Node {
  using Node::Node;
  int processed = 0, physics = 0;
  void _process(double) override { ++processed; }
  void _physics_process(double) override { ++physics; }
};

}  // namespace

TEST(SceneTree, QueueFreeRemovesAtEndOfFrameAndPauseModesHold) {
  SceneTree tree;
  auto* a = tree.root().emplace_child<Counter>("A");
  auto* always = tree.root().emplace_child<Counter>("Always");
  always->process_mode = ProcessMode::ALWAYS;
  auto* inherit = always->emplace_child<Counter>("Inherit");
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(a->processed, 1);
  EXPECT_EQ(a->physics, 1);
  tree.set_paused(true);
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(a->processed, 1);
  EXPECT_EQ(always->processed, 2);
  EXPECT_EQ(inherit->processed, 2);
  tree.set_paused(false);
  a->queue_free();
  // The node can still be found here; the frame below is what removes it.
  EXPECT_NE(tree.root().get_node("A"), nullptr);
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(tree.root().get_node("A"), nullptr);
  EXPECT_EQ(tree.root().get_node<Counter>("Always/Inherit"), inherit);
}
