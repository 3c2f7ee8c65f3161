#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fnv1a.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/task.hpp"
#include "engine/core/tween.hpp"

namespace engine {

class SceneTree;
class InputEvent;

enum class ProcessMode { INHERIT, PAUSABLE, ALWAYS };

// An object of the scene tree. A node owns its children; everything else refers to it
// through a plain pointer that must not outlive it, or through a NodeRef where it may go first.
class Node : public LifetimeOwner {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return _name; }
  void set_name(std::string name) { _name = std::move(name); }
  Node* parent() const { return _parent; }
  size_t child_count() const { return _children.size(); }
  Node* child(size_t i) const { return _children[i].get(); }

  // "Child/Grandchild", ".." for the parent; null when absent or of another type.
  template <class T = Node>
  T* get_node(std::string_view path) const {
    return dynamic_cast<T*>(find_path(path));
  }
  // A part that the scene's own builder always makes: its absence is a fault of the
  // builder, stopped at once in debug builds; release builds answer null, as get_node does.
  template <class T = Node>
  T* get_required_node(std::string_view path) const {
    T* node = get_node<T>(path);
#ifndef NDEBUG
    if (!node) missing_part(path);
#endif
    return node;
  }
  // The first descendant of type T, depth first (this node excluded).
  template <class T>
  T* find_descendant() const {
    for (auto& c : _children) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
      if (auto* t = c->find_descendant<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* find_ancestor() const {
    for (Node* p = _parent; p; p = p->_parent)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }

  // Enters the tree at once (and is readied) if this node is inside it.
  Node* add_child(std::unique_ptr<Node> child);
  template <class T, class... A>
  T* emplace_child(A&&... args) {
    return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
  }
  // Detaches a child and hands it back; it leaves the tree first.
  std::unique_ptr<Node> remove_child(Node* child);
  void move_child(Node* child, size_t index);
  size_t index_in_parent() const;

  // Removed and destroyed at the end of the current frame.
  void queue_free();
  bool is_queued_for_deletion() const {
    return _queued_free;
  }

  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const {
    return (_group_bits & group_bit(group)) != 0 && has_group_name(group);
  }
  const std::vector<std::string>& groups() const {
    return _groups;
  }

  bool is_inside_tree() const {
    return _tree != nullptr;
  }
  bool is_ready() const {
    return _ready_done;
  }
  SceneTree& tree() const {
    return *_tree;
  }
  SceneTree* tree_or_null() const {
    return _tree;
  }

  ProcessMode process_mode = ProcessMode::INHERIT;
  // Whether this node runs now, given the pause flag and the inherited modes.
  bool can_process() const;

  // Adopts a coroutine: it runs at once up to its first wait and dies with this node.
  Task& start(Task task);
  // A tween that runs while this node can process and dies with it.
  std::shared_ptr<Tween> create_tween();

  // Called by the scene tree.
  void propagate_process(double delta) { propagate_step(PROCESS, delta); }
  void propagate_physics_process(double delta) { propagate_step(PHYSICS, delta); }
  void propagate_input(InputEvent& event, bool unhandled_stage);
  void propagate_enter_tree(SceneTree* tree);
  void propagate_exit_tree();

 protected:
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _input(InputEvent& /*event*/) {}
  virtual void _unhandled_input(InputEvent& /*event*/) {}
  virtual void _exit_tree() {}
  // Asked a little ahead of a physics walk that steps this node, so that its step finds
  // in the cache the fields it reads beyond the node's first lines. Only prefetches.
  virtual void _fetch_fields() const {}

 private:
  friend class Node3D;
  // A node that keeps these defaults has no step of that kind: when the default runs, the
  // node says so, and the walks pass it by from then on. Private, so that no override can
  // call them and be taken for a node without the step.
  virtual void _process(double /*delta*/) { has_no_step(PROCESS); }
  virtual void _physics_process(double /*delta*/) { has_no_step(PHYSICS); }
  enum StepKind { PROCESS, PHYSICS, STEP_KINDS };
  void propagate_step(StepKind kind, double delta);
  void has_no_step(StepKind kind);
  // Adds to the step counts of this node and its ancestors.
  void count_steps(const uint32_t (&counts)[STEP_KINDS], int sign);

  // A walk over _children under way: the children before index `next` are behind it
  // (visited, or still to visit for a walk from the end). A child removed or inserted
  // while it runs moves `next` along, so no child is skipped or visited twice.
  struct ChildWalk {
    size_t next;
    ChildWalk* outer;
  };
  template <class Visit>
  void walk_children(bool from_end, Visit visit, bool physics = false);
  // While child i runs, the children after it are fetched from memory in stages, each
  // from what the stage before has fetched (the first lines of the child three on; the
  // list of children of the one two on, and for a physics walk its fields; the first
  // children of the next): a walk over many small subtrees (a ball and its parts) would
  // otherwise wait for each of them in turn.
  void fetch_ahead(size_t i, bool physics) const;
  void erase_child_at(size_t index);
  void insert_child_at(size_t index, std::unique_ptr<Node> child);

  static uint32_t group_bit(std::string_view group) {
    Fnv1a hash;
    hash.add(group);
    return 1u << (hash.value() >> 59);
  }
  bool has_group_name(std::string_view group) const;
  Node* find_path(std::string_view path) const;
  [[noreturn]] void missing_part(std::string_view path) const;
  void propagate_ready();

  // What a walk reads of every node first, so that it mostly finds them in one cache line
  // (process_mode, declared above, comes first of all).
  // Per kind of step: whether this node may have one (true until its default runs), and
  // how many nodes of its subtree, itself included, may have one. A walk enters no
  // subtree whose count is 0.
  bool _has_step[STEP_KINDS] = {true, true};
  bool _queued_free = false;
  bool _ready_done = false;
  uint32_t _step_count[STEP_KINDS] = {1, 1};
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  // Set by Node3D, so that the nearest 3D ancestor is found without a cast.
  bool _spatial = false;
  // One bit for each group this node is in (see group_bit): a group whose bit is clear
  // is answered without reading the names.
  uint32_t _group_bits = 0;
  std::vector<std::unique_ptr<Node>> _children;
  ChildWalk* _walks = nullptr;

  std::string _name;
  std::vector<std::string> _groups;
  std::vector<Task> _tasks;
};

}  // namespace engine
