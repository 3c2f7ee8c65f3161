#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/fnv1a.hpp"
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/timer.hpp"
#include "engine/core/tween.hpp"
#include "engine/input/input.hpp"
#include "engine/core/os.hpp"

namespace engine {

// The running game: the root node, the current scene, the pause flag, the clocks of
// the frame loop, timers and tweens, the input state, and the facilities (physics
// world, renderer, audio, resources, the game's services) that nodes reach through it.
class SceneTree {
 public:
  using SceneFactory = std::function<std::unique_ptr<Node>(SceneTree&)>;

  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node& root() { return *_root; }

  // Scenes by name. change_scene and reload take effect at the end of the frame.
  void register_scene(const std::string& name, SceneFactory factory);
  bool has_scene(const std::string& name) const { return _scenes.count(name) > 0; }
  bool change_scene(const std::string& name);
  void reload_current_scene();
  // Puts a scene in place at once (start-up and tests).
  Node* set_current_scene(std::unique_ptr<Node> scene, std::string name = "");
  Node* current_scene() const { return _current_scene; }
  const std::string& current_scene_name() const { return _current_scene_name; }

  // One frame: fixed-rate physics steps by accumulator, then the per-frame update,
  // timers and tweens, then end-of-frame removals and the scene switch.
  void frame(double delta);
  // Delivers one input event: input state, listeners, _input, the UI stage, _unhandled_input.
  void input_event(InputEvent& event);
  // The window or the whole application lost focus.
  void focus_lost();

  int physics_ticks_per_second = 60;
  double physics_step() const { return 1.0 / physics_ticks_per_second; }
  uint64_t frames_drawn() const { return _process_frames; }
  uint64_t physics_frames() const { return _physics_frames; }
  bool in_physics_step() const { return _in_physics; }

  bool paused() const { return _paused; }
  void set_paused(bool paused) { _paused = paused; }

  void quit(int exit_code = 0) {
    _quit = true;
    _exit_code = exit_code;
  }
  bool quit_requested() const { return _quit; }
  int exit_code() const { return _exit_code; }

  // The nodes of a group, in tree order.
  std::vector<Node*> get_nodes_in_group(std::string_view group) const;
  Node* get_first_node_in_group(std::string_view group) const;
  // Counts every joining of a group by a node in the tree: a group that had no member
  // has none while the count stays the same.
  uint64_t group_joins() const { return _group_joins; }

  TimerRef create_timer(double seconds);
  // Used by Node::create_tween.
  std::shared_ptr<Tween> create_tween_for(const Node& owner);

  Input& input() { return _input; }
  Os& os() { return _os; }

  // Seen by every input event before the nodes (the stuck-key watchdog listens here).
  Signal<const InputEvent&> input_event_seen;
  Signal<> focus_was_lost;
  // The UI stage of input delivery, set by the UI layer.
  std::function<void(InputEvent&)> gui_input_stage;

  // Facilities by type, owned elsewhere: provide<T>(ptr), find<T>() (null when absent).
  template <class T>
  void provide(T* facility) {
    _facilities[std::type_index(typeid(T))] = facility;
  }
  template <class T>
  T* find() const {
    auto it = _facilities.find(std::type_index(typeid(T)));
    return it == _facilities.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Called by Node.
  void node_entered(Node* node);
  void node_exiting(Node* node);
  void queue_delete(Node* node);
  void node_entered_group(Node* node, const std::string& group);
  void node_left_group(Node* node, const std::string& group);
  void child_moved();

  // Run before the nodes' fixed step (the physics world brings its bodies up to date).
  Signal<double> physics_step_started;

 private:
  void physics_frame(double step);
  void process_frame(double delta);
  void flush_deletions();
  void apply_scene_switch();

  std::unique_ptr<Node> _root;
  Node* _current_scene = nullptr;
  std::string _current_scene_name;
  std::map<std::string, SceneFactory> _scenes;
  std::string _pending_scene;
  bool _scene_switch_pending = false;

  std::vector<Node*> _delete_queue;
  std::vector<std::shared_ptr<SceneTreeTimer>> _timers;
  struct OwnedTween {
    std::weak_ptr<const bool> life;
    const Node* owner;
    std::shared_ptr<Tween> tween;
  };
  std::vector<OwnedTween> _tweens;
  std::unordered_map<std::type_index, void*> _facilities;
  // Members are kept in joining order and put in tree order when next asked for.
  struct Group {
    std::vector<Node*> nodes;
    bool in_tree_order = true;
  };
  const std::vector<Node*>* group_in_tree_order(std::string_view group) const;
  // Looked up by a string_view, without making a string; names are short, so FNV-1a is
  // quicker than the library's hash (the balls ask for the player every step).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const {
      Fnv1a hash;
      hash.add(name);
      return size_t(hash.value());
    }
  };
  mutable std::unordered_map<std::string, Group, NameHash, std::equal_to<>> _groups;
  uint64_t _group_joins = 0;

  double _physics_accumulator = 0.0;
  uint64_t _process_frames = 0;
  uint64_t _physics_frames = 0;
  bool _in_physics = false;
  bool _paused = false;
  bool _quit = false;
  int _exit_code = 0;

  Input _input;
  Os _os;
};

}  // namespace engine
