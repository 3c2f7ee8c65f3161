// The frame's two walks over the tree: which nodes get their steps, and in what order,
// while the tree changes between frames and during the walks themselves.
#include "engine/core/node.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"

using namespace engine;

namespace {

struct Journal {
  std::vector<std::string> physics, process;
  void clear() {
    physics.clear();
    process.clear();
  }
};

// A node that writes down the steps it has; the plain Node and Node3D have none.
struct Recorder {
  Journal* journal = nullptr;
  bool has_process = false, has_physics = false;
};

struct Both : Node, Recorder {
  Both(std::string name, Journal& j) : Node(std::move(name)), Recorder{&j, true, true} {}
  // Runs once, in the first step of the kind it is set for.
  std::function<void()> action;
  bool act_in_physics = true;
  void _physics_process(double) override {
    journal->physics.push_back(name());
    if (act_in_physics && action) std::exchange(action, nullptr)();
  }
  void _process(double) override {
    journal->process.push_back(name());
    if (!act_in_physics && action) std::exchange(action, nullptr)();
  }
};

struct ProcessOnly : Node3D, Recorder {
  ProcessOnly(std::string name, Journal& j) : Node3D(std::move(name)), Recorder{&j, true, false} {}
  void _process(double) override { journal->process.push_back(name()); }
};

struct PhysicsOnly : Node, Recorder {
  PhysicsOnly(std::string name, Journal& j) : Node(std::move(name)), Recorder{&j, false, true} {}
  void _physics_process(double) override { journal->physics.push_back(name()); }
};

// The steps a frame owes, in tree order, as the tree stands now.
void owed(const Node& node, Journal& out) {
  if (const auto* r = dynamic_cast<const Recorder*>(&node); r && node.can_process()) {
    if (r->has_physics) out.physics.push_back(node.name());
    if (r->has_process) out.process.push_back(node.name());
  }
  for (size_t i = 0; i < node.child_count(); ++i) owed(*node.child(i), out);
}

constexpr double FRAME = 1.0 / 60.0;  // one physics step a frame

std::vector<std::string> names(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

}  // namespace

// Random trees of nodes with and without steps, changed between frames by every kind of
// change: each frame must run exactly the steps owed, in tree order.
TEST(NodeWalk, EveryFrameRunsTheStepsOwedInTreeOrderWhateverChangedBefore) {
  Journal journal;
  SceneTree tree;
  std::mt19937 rng(1230);
  auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
  int made = 0;
  auto make = [&]() -> std::unique_ptr<Node> {
    std::string name = "n";
    name += std::to_string(made++);
    switch (pick(5)) {
      case 0: return std::make_unique<Both>(name, journal);
      case 1: return std::make_unique<ProcessOnly>(name, journal);
      case 2: return std::make_unique<PhysicsOnly>(name, journal);
      case 3: return std::make_unique<Node3D>(name);
      default: return std::make_unique<Node>(name);
    }
  };
  auto all_nodes = [&] {
    std::vector<Node*> out;
    std::function<void(Node*)> visit = [&](Node* n) {
      out.push_back(n);
      for (size_t i = 0; i < n->child_count(); ++i) visit(n->child(i));
    };
    visit(&tree.root());
    return out;
  };
  std::vector<std::unique_ptr<Node>> held;  // taken out, to be put back elsewhere
  for (int round = 0; round < 400; ++round) {
    const std::vector<Node*> nodes = all_nodes();
    Node* at = nodes[pick(nodes.size())];
    switch (pick(8)) {
      case 0:
      case 1: {  // a new subtree, built outside the tree
        std::unique_ptr<Node> top = make();
        Node* last = top.get();
        for (size_t i = pick(3); i > 0; --i) last = (pick(2) ? last : top.get())->add_child(make());
        at->add_child(std::move(top));
        break;
      }
      case 2:
        if (at->parent()) held.push_back(at->parent()->remove_child(at));
        break;
      case 3:  // reparenting: a held subtree comes back somewhere else
        if (!held.empty()) {
          at->add_child(std::move(held.back()));
          held.pop_back();
        }
        break;
      case 4:
        if (at->parent()) at->parent()->move_child(at, pick(at->parent()->child_count()));
        break;
      case 5:
        if (at->parent()) at->queue_free();
        break;
      case 6:
        at->process_mode = ProcessMode(pick(3));
        break;
      default:
        tree.set_paused(!tree.paused());
    }
    Journal expected;
    owed(tree.root(), expected);
    journal.clear();
    tree.frame(FRAME);
    ASSERT_EQ(journal.physics, expected.physics) << "round " << round;
    ASSERT_EQ(journal.process, expected.process) << "round " << round;
  }
}

// Changes made by a node during a walk: what runs in the rest of that walk, and in the
// next frame. The tree, after one frame has run every node's steps once:
//   A (both), P (physics only) with Q (process only), B (both), R (no steps, ALWAYS) with S (both)
// The change is made by A or by B, in its physics step or in its process step.
TEST(NodeWalk, ChangesDuringAWalkReachTheNodesStillAheadOfIt) {
  struct Case {
    const char* what;
    const char* by;
    bool in_physics;
    std::function<void(SceneTree&, Journal&)> change;
    std::vector<std::string> physics, process, next_physics, next_process;
  };
  auto node = [](SceneTree& t, const char* path) { return t.current_scene()->get_node(path); };
  auto add_both = [](Node* under, const char* name, Journal& j) {
    under->add_child(std::make_unique<Both>(name, j));
  };
  const std::vector<Case> cases = {
      {"a node added under a later node without steps runs in the same walk", "A", true,
       [&](SceneTree& t, Journal& j) { add_both(node(t, "R"), "N", j); },
       names({"A", "P", "B", "S", "N"}), names({"A", "Q", "B", "S", "N"}),
       names({"A", "P", "B", "S", "N"}), names({"A", "Q", "B", "S", "N"})},
      {"a node added under an earlier node waits for the next walk", "B", false,
       [&](SceneTree& t, Journal& j) { add_both(node(t, "P/Q"), "N", j); },
       names({"A", "P", "B", "S"}), names({"A", "Q", "B", "S"}),
       names({"A", "P", "N", "B", "S"}), names({"A", "Q", "N", "B", "S"})},
      {"a subtree built outside the tree, put under a later node", "A", true,
       [&](SceneTree& t, Journal& j) {
         auto top = std::make_unique<Node3D>("T");
         top->add_child(std::make_unique<Node>("U"))->add_child(std::make_unique<Both>("N", j));
         node(t, "B")->add_child(std::move(top));
       },
       names({"A", "P", "B", "N", "S"}), names({"A", "Q", "B", "N", "S"}),
       names({"A", "P", "B", "N", "S"}), names({"A", "Q", "B", "N", "S"})},
      {"a later subtree taken out runs no more; moved ahead of the walk it runs there", "A", true,
       [&](SceneTree& t, Journal&) {
         Node* scene = t.current_scene();
         node(t, "P")->add_child(scene->remove_child(node(t, "R")));
       },
       names({"A", "P", "S", "B"}), names({"A", "Q", "S", "B"}),
       names({"A", "P", "S", "B"}), names({"A", "Q", "S", "B"})},
      {"a later node moved behind the walk waits for the next walk", "A", false,
       [&](SceneTree& t, Journal&) { t.current_scene()->move_child(node(t, "B"), 0); },
       names({"A", "P", "B", "S"}), names({"A", "Q", "S"}),
       names({"B", "A", "P", "S"}), names({"B", "A", "Q", "S"})},
      {"a later node freed at once runs no more", "A", true,
       [&](SceneTree& t, Journal&) { node(t, "R")->remove_child(node(t, "R/S")).reset(); },
       names({"A", "P", "B"}), names({"A", "Q", "B"}), names({"A", "P", "B"}),
       names({"A", "Q", "B"})},
      {"nodes queued for freeing run out the frame", "A", true,
       [&](SceneTree& t, Journal&) {
         node(t, "A")->queue_free();
         node(t, "R/S")->queue_free();
       },
       names({"A", "P", "B", "S"}), names({"A", "Q", "B", "S"}), names({"P", "B"}),
       names({"Q", "B"})},
      {"pausing stops the pausable nodes still ahead", "A", true,
       [&](SceneTree& t, Journal&) { t.set_paused(true); },
       names({"A", "S"}), names({"S"}), names({"S"}), names({"S"})},
      {"a mode changed above a later node holds for it at once", "A", false,
       [&](SceneTree& t, Journal&) {
         t.set_paused(true);
         node(t, "R")->process_mode = ProcessMode::PAUSABLE;
         t.current_scene()->process_mode = ProcessMode::ALWAYS;
       },
       names({"A", "P", "B", "S"}), names({"A", "Q", "B"}), names({"A", "P", "B"}),
       names({"A", "Q", "B"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    SceneTree tree;
    Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
    scene->add_child(std::make_unique<Both>("A", journal));
    scene->add_child(std::make_unique<PhysicsOnly>("P", journal))
        ->add_child(std::make_unique<ProcessOnly>("Q", journal));
    scene->add_child(std::make_unique<Both>("B", journal));
    Node* r = scene->add_child(std::make_unique<Node3D>("R"));
    r->process_mode = ProcessMode::ALWAYS;
    r->add_child(std::make_unique<Both>("S", journal));
    tree.frame(FRAME);
    ASSERT_EQ(journal.physics, names({"A", "P", "B", "S"}));
    ASSERT_EQ(journal.process, names({"A", "Q", "B", "S"}));

    journal.clear();
    auto* actor = scene->get_node<Both>(c.by);
    actor->act_in_physics = c.in_physics;
    actor->action = [&] { c.change(tree, journal); };
    tree.frame(FRAME);
    EXPECT_EQ(journal.physics, c.physics);
    EXPECT_EQ(journal.process, c.process);
    journal.clear();
    tree.frame(FRAME);
    EXPECT_EQ(journal.physics, c.next_physics);
    EXPECT_EQ(journal.process, c.next_process);
  }
}
