/*
 * Drives a SceneTree frame by frame and checks what it promises its nodes: process and physics
 * steps, pausing, entering and leaving, deferred freeing, scene changes and groups. Small node
 * types count their steps or log their callbacks, and the tests compare these after each call to
 * frame(). Queued frees and scene changes take effect only at the end of a frame, so such tests
 * look both before and after one.
 */
#include "engine/core/scene_tree.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace engine;

namespace {

// Counts its steps, so a skipped or doubled step shows as a wrong number.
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
  // The paused frame leaves A at 1, while Always and the child that inherits its mode both reach
  // 2.
  EXPECT_EQ(a->processed, 1);
  EXPECT_EQ(always->processed, 2);
  EXPECT_EQ(inherit->processed, 2);
  tree.set_paused(false);
  a->queue_free();
  // A queued node can still be found by path until the frame ends.
  EXPECT_NE(tree.root().get_node("A"), nullptr);
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(tree.root().get_node("A"), nullptr);
  EXPECT_EQ(tree.root().get_node<Counter>("Always/Inherit"), inherit);
}

TEST(SceneTree, SwitchesScenesAtTheEndOfTheFrameAndReloadsAfresh) {
  SceneTree tree;
  int built = 0;
  tree.register_scene("level", [&](SceneTree&) {
    ++built;
    auto scene = std::make_unique<Node>("Level");
    scene->add_to_group("levels");
    return scene;
  });
  EXPECT_FALSE(tree.change_scene("missing"));
  EXPECT_TRUE(tree.change_scene("level"));
  // An accepted change is only noted here; the scene is built and set by the next frame.
  EXPECT_EQ(tree.current_scene(), nullptr);
  tree.frame(1.0 / 60.0);
  Node* first = tree.current_scene();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tree.current_scene_name(), "level");
  EXPECT_EQ(tree.get_first_node_in_group("levels"), first);
  tree.reload_current_scene();
  tree.frame(1.0 / 60.0);
  // Reloading runs the builder a second time, and the single group member below shows that the old
  // scene has left.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(tree.get_nodes_in_group("levels").size(), 1u);
}

TEST(SceneTree, PhysicsStepsKeepSixtyPerSecondWhateverTheFrameRate) {
  SceneTree tree;
  auto* c = tree.root().emplace_child<Counter>("C");
  // One second at 30 frames owes two physics steps a frame, 60 in all. The second at 240 frames
  // below owes one step every fourth frame, which brings the total to 120.
  for (int i = 0; i < 30; ++i) tree.frame(1.0 / 30.0);
  EXPECT_EQ(c->physics, 60);
  EXPECT_EQ(c->processed, 30);
  for (int i = 0; i < 240; ++i) tree.frame(1.0 / 240.0);
  EXPECT_EQ(c->physics, 120);
}

TEST(SceneTree, ReadyRunsChildrenFirstAndOnce) {
  struct Ordered : Node {
    Ordered(std::string n, std::vector<std::string>& log) : Node(std::move(n)), log(log) {}
    std::vector<std::string>& log;
    void _enter_tree() override { log.push_back(name() + " enter"); }
    void _ready() override { log.push_back(name() + " ready"); }
    void _exit_tree() override { log.push_back(name() + " exit"); }
  };
  std::vector<std::string> log;  // before the tree: its end still writes "exit" here
  SceneTree tree;
  auto parent = std::make_unique<Ordered>("P", log);
  parent->emplace_child<Ordered>("C", log);
  Node* p = tree.root().add_child(std::move(parent));
  // Entering goes from parent to child, but ready goes from child to parent, so a parent can rely
  // on its children being ready.
  EXPECT_EQ(log, (std::vector<std::string>{"P enter", "C enter", "C ready", "P ready"}));
  log.clear();
  auto detached = tree.root().remove_child(p);
  EXPECT_EQ(log, (std::vector<std::string>{"C exit", "P exit"}));
  log.clear();
  tree.root().add_child(std::move(detached));
  // Coming back into the tree enters again without a second ready.
  EXPECT_EQ(log, (std::vector<std::string>{"P enter", "C enter"}));
}

TEST(SceneTree, AStallRunsAtMostEightStepsAndCarriesNoDebt) {
  SceneTree tree;
  auto* c = tree.root().emplace_child<Counter>("C");
  // A full second owes 60 steps; 8 are run and the rest are dropped.
  tree.frame(1.0);
  EXPECT_EQ(c->physics, 8);
  tree.frame(1.0 / 60.0);
  // The bound leaves room for two steps in this frame. Had the 52 dropped steps been kept as debt,
  // this frame and those below would run past their bounds.
  EXPECT_LE(c->physics, 10);
  for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60.0);
  EXPECT_LE(c->physics, 10 + 60);
}

TEST(SceneTree, AQueuedNodeThatLeavesTheTreeEarlyIsNoLongerTheTreesToFree) {
  SceneTree tree;
  // Freed by its holder before the end of the frame: the queue must not touch it.
  Node* freed = tree.root().emplace_child<Node>("Freed");
  freed->queue_free();
  tree.root().remove_child(freed).reset();
  // Taken out and put back: it lives on, and can be queued again.
  Node* kept = tree.root().emplace_child<Node>("Kept");
  // Watches the node's life from outside, since the raw pointer cannot tell whether the node still
  // exists.
  const std::weak_ptr<const bool> kept_life = kept->life();
  kept->queue_free();
  // Leaving the tree takes back the request to free, so the frame below must spare the node.
  tree.root().add_child(tree.root().remove_child(kept));
  EXPECT_FALSE(kept->is_queued_for_deletion());
  tree.frame(1.0 / 60.0);
  ASSERT_FALSE(kept_life.expired());
  kept->queue_free();
  tree.frame(1.0 / 60.0);
  EXPECT_TRUE(kept_life.expired());
}

TEST(SceneTree, NodesRemovedDuringAnUpdateSkipNoSiblingAndRunNoneTwice) {
  // Runs its action once, within its own process step. The action is emptied before it is called,
  // so it may change the tree or set a new action without being run again.
  struct Step : Counter {
    using Counter::Counter;
    std::function<void()> action;
    void _process(double d) override {
      Counter::_process(d);
      if (action) std::exchange(action, nullptr)();
    }
  };
  SceneTree tree;
  Node& root = tree.root();
  auto* a = root.emplace_child<Step>("A");
  auto* b = root.emplace_child<Step>("B");
  auto* c = root.emplace_child<Step>("C");
  auto* d = root.emplace_child<Step>("D");
  std::unique_ptr<Node> held_a, held_b;
  // B takes out A, already run, and itself: C and D still run, once.
  b->action = [&] {
    held_a = root.remove_child(a);
    // held_b keeps B alive while B's own action is still running.
    held_b = root.remove_child(b);
  };
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(a->processed, 1);
  EXPECT_EQ(b->processed, 1);
  EXPECT_EQ(c->processed, 1);
  EXPECT_EQ(d->processed, 1);
  // B back in front; C frees its next sibling at once: E, after it, still runs.
  root.add_child(std::move(held_b));
  root.move_child(b, 0);
  auto* e = root.emplace_child<Step>("E");
  // D is destroyed just before its turn, so the walk must not hold on to it as the next node.
  c->action = [&] { root.remove_child(d).reset(); };
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(b->processed, 2);
  EXPECT_EQ(c->processed, 2);
  EXPECT_EQ(e->processed, 1);
  // queue_free during the update: the node runs out its frame and goes at its end.
  bool c_ran_after_queue_free = false;
  // B now stands ahead of C, so C is queued and given its action before its own turn in the same
  // walk.
  b->action = [&] {
    c->queue_free();
    c->action = [&] { c_ran_after_queue_free = true; };
  };
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(root.get_node("C"), nullptr);
  EXPECT_TRUE(c_ran_after_queue_free);
  EXPECT_EQ(e->processed, 2);
}

TEST(SceneTree, GroupsListTheirNodesInTreeOrder) {
  SceneTree tree;
  Node* first = tree.root().emplace_child<Node>("First");
  Node* second = tree.root().emplace_child<Node>("Second");
  // Joined in the reverse of tree order, so a list kept in joining order would fail.
  second->add_to_group("g");
  first->add_to_group("g");
  EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{first, second}));
  // Moving a sibling must reorder the group too, although no membership changed.
  tree.root().move_child(second, 0);
  EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{second, first}));
  EXPECT_EQ(tree.get_first_node_in_group("g"), second);
  // A child entering under the first node comes before the second in tree order.
  auto late = std::make_unique<Node>("Late");
  late->add_to_group("g");
  Node* inner = second->add_child(std::move(late));
  EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{second, inner, first}));
  first->remove_from_group("g");
  EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{second, inner}));
}

TEST(SceneTree, AGroupLeftLeavesTheNodeInItsOtherGroups) {
  Node node("N");
  // "balls" and "bots" share the bit that answers most questions at once; "player" does not.
  for (const char* g : {"balls", "player", "bots", ""}) node.add_to_group(g);
  auto in = [&](std::initializer_list<const char*> names) {
    std::vector<bool> out;
    for (const char* g : names) out.push_back(node.is_in_group(g));
    return out;
  };
  EXPECT_EQ(in({"balls", "player", "bots", "", "ball", "cameras"}),
            (std::vector<bool>{true, true, true, true, false, false}));
  // "bots" must still be found afterwards, so leaving a group cannot simply clear the bit the two
  // names share.
  node.remove_from_group("balls");
  node.remove_from_group("");
  EXPECT_EQ(in({"balls", "player", "bots", ""}), (std::vector<bool>{false, true, true, false}));
  node.remove_from_group("bots");
  EXPECT_EQ(in({"player", "bots"}), (std::vector<bool>{true, false}));
}

TEST(SceneTree, AMissingRequiredPartStopsADebugBuild) {
  SceneTree tree;
  Node* part = tree.root().emplace_child<Counter>("Part");
  EXPECT_EQ(tree.root().get_required_node<Counter>("Part"), part);
#ifndef NDEBUG
  // The message names both the node that was asked and the part it lacks; a release build returns
  // null instead.
  EXPECT_DEATH(tree.root().get_required_node<Counter>("Missing"), "root has no part \"Missing\"");
#else
  EXPECT_EQ(tree.root().get_required_node<Counter>("Missing"), nullptr);
#endif
}
