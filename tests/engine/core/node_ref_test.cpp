/*
 * Checks that a NodeRef turns null when its node dies, whether the tree frees it at the end of a
 * frame or its owner destroys it directly. The reference still remembers which address it was made
 * for.
 */
#include "engine/core/node_ref.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

using namespace engine;

TEST(NodeRef, ReadsAsNullOnceItsNodeIsGoneWhereverItWentFrom) {
  SceneTree tree;
  NodeRef<Node> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);

  Node* queued = tree.root().emplace_child<Node>("Queued");
  auto detached = std::make_unique<Node>("Detached");
  const NodeRef<Node> to_queued(queued);
  const NodeRef<const Node> to_detached(detached.get());
  EXPECT_EQ(to_queued.get(), queued);
  EXPECT_EQ(to_queued->name(), "Queued");
  EXPECT_TRUE(to_detached.refers_to(detached.get()));

  queued->queue_free();
  EXPECT_TRUE(to_queued);  // still there until the end of the frame
  tree.frame(1.0 / 60.0);
  EXPECT_FALSE(to_queued);
  EXPECT_TRUE(to_queued.refers_to(queued));  // compared, never dereferenced

  const Node* old = detached.get();
  detached.reset();
  EXPECT_EQ(to_detached.get(), nullptr);
  EXPECT_TRUE(to_detached.refers_to(old));
  // A dead reference is not the same as one to null, although get() returns null for both.
  EXPECT_FALSE(to_detached.refers_to(nullptr));
}
