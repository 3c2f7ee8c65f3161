/*
 * Builds and runs a tree of owned nodes: children are attached, detached, reordered and found by
 * path, and steps, input and tree changes pass from a node to its subtree. Step counts, kept up to
 * date through the ancestors, let a step walk pass by subtrees with nothing to run. Walks over a
 * child list are chained from its node, and the insert and erase helpers shift their positions, so
 * changes to the list during a walk must go through them.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/assert.hpp"
#include "engine/core/prefetch.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
  // Coroutines first: they may refer to the children.
  _tasks.clear();
  // The life token sits in the base class and goes later, so a NodeRef to this node still reads as
  // live while its children are destroyed.
  _children.clear();
}

void Node::missing_part(std::string_view path) const {
  std::fprintf(stderr, "dodgeroom: %s has no part \"%.*s\" of the kind it needs\n", _name.c_str(),
               static_cast<int>(path.size()), path.data());
  std::abort();
}

// Takes one part at a time: "A/../B" goes to A, back up, then to B. Empty parts are skipped, so an
// empty path answers this node; a missing name or a step above the root gives null. Among children
// of one name the first wins.
Node* Node::find_path(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->_parent;
      continue;
    }
    const Node* next = nullptr;
    for (auto& c : at->_children) {
      if (c->_name == part) {
        next = c.get();
        break;
      }
    }
    at = next;
  }
  return const_cast<Node*>(at);
}

namespace {

// What a walk reads of every node.
void prefetch_lines(const Node* node) { prefetch_span<4 * CACHE_LINE>(node); }

}  // namespace

// With i = 0 this fetches child 3 itself, the child list of child 2 and up to two children of
// child 1.
void Node::fetch_ahead(size_t i, bool physics) const {
  auto ahead = [&](size_t k) { return k < _children.size() ? _children[k].get() : nullptr; };
  if (const Node* n = ahead(i + 3)) prefetch_lines(n);
  if (const Node* n = ahead(i + 2)) {
    if (!n->_children.empty()) prefetch(n->_children.data());
    if (physics && n->_has_step[PHYSICS]) n->_fetch_fields();
  }
  if (const Node* n = ahead(i + 1))
    for (size_t c = 0; c < n->_children.size() && c < 2; ++c) prefetch_lines(n->_children[c].get());
}

template <class Visit>
void Node::walk_children(bool from_end, Visit visit, bool physics) {
  ChildWalk walk{from_end ? _children.size() : 0, _walks};
  _walks = &walk;
  if (from_end) {
    while (walk.next > 0) visit(*_children[--walk.next]);
  } else {
    while (walk.next < _children.size()) {
      fetch_ahead(walk.next, physics);
      // The position moves on before the visit. While child 2 is visited, next is 3; removing
      // child 0 then makes it 2, where the old child 3 now stands.
      visit(*_children[walk.next++]);
    }
  }
  _walks = walk.outer;
}

void Node::erase_child_at(size_t index) {
  _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
  for (ChildWalk* w = _walks; w; w = w->outer)
    if (index < w->next) --w->next;
}

void Node::insert_child_at(size_t index, std::unique_ptr<Node> child) {
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  for (ChildWalk* w = _walks; w; w = w->outer)
    if (index < w->next) ++w->next;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  ENGINE_ASSERT(raw && !raw->_parent, "a child is a node of its own, with no other parent");
  raw->_parent = this;
  count_steps(raw->_step_count, +1);
  insert_child_at(_children.size(), std::move(child));
  if (_tree) {
    raw->propagate_enter_tree(_tree);
    raw->propagate_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;
  // Leaves while still linked to its parent, so that _exit_tree can look up through its ancestors.
  if (child->_tree) child->propagate_exit_tree();
  std::unique_ptr<Node> owned = std::move(*it);
  erase_child_at(static_cast<size_t>(it - _children.begin()));
  owned->_parent = nullptr;
  count_steps(owned->_step_count, -1);
  return owned;
}

// The index counts in the list without the child: moving A to 2 in A, B, C, D gives B, C, A, D. A
// larger index means the end. No enter or exit hooks run.
void Node::move_child(Node* child, size_t index) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == _children.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  erase_child_at(static_cast<size_t>(it - _children.begin()));
  insert_child_at(std::min(index, _children.size()), std::move(owned));
  if (_tree) _tree->child_moved();
}

size_t Node::index_in_parent() const {
  if (!_parent) return 0;
  for (size_t i = 0; i < _parent->_children.size(); ++i)
    if (_parent->_children[i].get() == this) return i;
  return 0;
}

void Node::queue_free() {
  if (_queued_free) return;
  _queued_free = true;
  if (_tree) _tree->queue_delete(this);
}

void Node::add_to_group(const std::string& group) {
  if (is_in_group(group)) return;
  _groups.push_back(group);
  _group_bits |= group_bit(group);
  if (_tree) _tree->node_entered_group(this, group);
}

void Node::remove_from_group(const std::string& group) {
  if (!is_in_group(group)) return;
  std::erase(_groups, group);
  // Two names can share a bit, so the mask is rebuilt from the names that remain.
  _group_bits = 0;
  for (const std::string& g : _groups) _group_bits |= group_bit(g);
  if (_tree) _tree->node_left_group(this, group);
}

bool Node::has_group_name(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

bool Node::can_process() const {
  if (!_tree) return false;
  for (const Node* n = this; n; n = n->_parent) {
    if (n->process_mode == ProcessMode::ALWAYS) return true;
    if (n->process_mode == ProcessMode::PAUSABLE) return !_tree->paused();
  }
  return !_tree->paused();
}

// The reference points into _tasks and holds only until a later start on this node, which may
// erase or move entries.
Task& Node::start(Task task) {
  std::erase_if(_tasks, [](const Task& t) { return t.done(); });
  _tasks.push_back(std::move(task));
  Task& t = _tasks.back();
  t.begin();
  return t;
}

std::shared_ptr<Tween> Node::create_tween() {
  return _tree->create_tween_for(*this);
}

void Node::count_steps(const uint32_t (&counts)[STEP_KINDS], int sign) {
  for (Node* n = this; n; n = n->_parent)
    for (int k = 0; k < STEP_KINDS; ++k) {
      ENGINE_ASSERT(sign > 0 || n->_step_count[k] >= counts[k],
                    "a node's count of steps below it never goes below zero");
      // For sign -1 the factor wraps to 2^32 - 1 and the unsigned sum wraps back: 5 plus 2 times
      // that factor gives 3.
      n->_step_count[k] += uint32_t(sign) * counts[k];
    }
}

void Node::has_no_step(StepKind kind) {
  if (!_has_step[kind]) return;
  _has_step[kind] = false;
  uint32_t counts[STEP_KINDS] = {};
  counts[kind] = 1;
  count_steps(counts, -1);
}

void Node::propagate_step(StepKind kind, double delta) {
  // A node that cannot process still passes the step on, since a child set to ALWAYS may run. The
  // count is compared after the call because a default step has just lowered it: a leaf goes from
  // 1 to 0 and stops here.
  if (_has_step[kind] && can_process()) {
    if (kind == PROCESS) {
      _process(delta);
    } else {
      _physics_process(delta);
    }
  }
  // Nothing below has a step: the children would do nothing.
  if (_step_count[kind] == (_has_step[kind] ? 1u : 0u)) return;
  walk_children(
      false,
      [kind, delta](Node& c) {
        if (c._step_count[kind] != 0) c.propagate_step(kind, delta);
      },
      kind == PHYSICS);
}

void Node::propagate_input(InputEvent& event, bool unhandled_stage) {
  // Deepest and last first, so a child sees an event before its parent.
  walk_children(true, [&](Node& c) {
    if (!event.handled) c.propagate_input(event, unhandled_stage);
  });
  if (event.handled || !can_process()) return;
  if (unhandled_stage) {
    _unhandled_input(event);
  } else {
    _input(event);
  }
}

void Node::propagate_enter_tree(SceneTree* tree) {
  _tree = tree;
  tree->node_entered(this);
  _enter_tree();
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_enter_tree(tree);
}

// Children come first, so _ready can rely on theirs having run. Leaving the tree does not reset
// the flag, so a node put back is not readied again.
void Node::propagate_ready() {
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_ready();
  if (!_ready_done) {
    _ready_done = true;
    _ready();
  }
}

void Node::propagate_exit_tree() {
  for (size_t i = _children.size(); i-- > 0;) _children[i]->propagate_exit_tree();
  _exit_tree();
  _tree->node_exiting(this);
  // Cleared after the hook and the tree's own handling, which both run with it still set.
  _tree = nullptr;
  // The tree no longer owns it, so it can no longer free it: whoever holds it now decides.
  _queued_free = false;
}

}  // namespace engine
