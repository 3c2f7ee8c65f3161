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
  EXPECT_EQ(tree.current_scene(), nullptr);
  tree.frame(1.0 / 60.0);
  Node* first = tree.current_scene();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tree.current_scene_name(), "level");
  EXPECT_EQ(tree.get_first_node_in_group("levels"), first);
  tree.reload_current_scene();
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(tree.get_nodes_in_group("levels").size(), 1u);
}

TEST(SceneTree, PhysicsStepsKeepSixtyPerSecondWhateverTheFrameRate) {
  SceneTree tree;
  auto* c = tree.root().emplace_child<Counter>("C");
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
  SceneTree tree;
  std::vector<std::string> log;
  auto parent = std::make_unique<Ordered>("P", log);
  parent->emplace_child<Ordered>("C", log);
  Node* p = tree.root().add_child(std::move(parent));
  EXPECT_EQ(log, (std::vector<std::string>{"P enter", "C enter", "C ready", "P ready"}));
  log.clear();
  auto detached = tree.root().remove_child(p);
  EXPECT_EQ(log, (std::vector<std::string>{"C exit", "P exit"}));
  log.clear();
  tree.root().add_child(std::move(detached));
  EXPECT_EQ(log, (std::vector<std::string>{"P enter", "C enter"}));
}
