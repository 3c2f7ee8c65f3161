/*
 * Runs the game frame by frame: fixed physics steps paid from an accumulator, the per-frame update
 * with timers and tweens, queued deletions, then a pending scene switch. change_scene and
 * queue_delete only record a request, which frame() carries out after the nodes have run. Nodes
 * report entering, leaving and moving, which keeps the group lists and the delete queue current.
 */
#include "engine/core/scene_tree.hpp"

#include <algorithm>

namespace engine {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
  _root->process_mode = ProcessMode::PAUSABLE;
  _root->propagate_enter_tree(this);
}

// Nodes leaving the tree report to node_exiting, which uses the groups and the delete queue. Those
// are declared after _root and would be destroyed before it, so the root must go here, while they
// still exist.
SceneTree::~SceneTree() {
  _tweens.clear();
  _timers.clear();
  if (_root->is_inside_tree()) _root->propagate_exit_tree();
  _root.reset();
}

void SceneTree::register_scene(const std::string& name, SceneFactory factory) {
  _scenes[name] = std::move(factory);
}

// An unknown name returns false and leaves an earlier request standing; a second valid call in one
// frame replaces the first.
bool SceneTree::change_scene(const std::string& name) {
  if (!has_scene(name)) return false;
  _pending_scene = name;
  _scene_switch_pending = true;
  return true;
}

void SceneTree::reload_current_scene() {
  if (!_current_scene_name.empty()) change_scene(_current_scene_name);
}

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene, std::string name) {
  if (_current_scene) {
    // The old scene leaves the tree before the new one enters it.
    std::unique_ptr<Node> old = _root->remove_child(_current_scene);
    _current_scene = nullptr;
    old.reset();
  }
  _current_scene_name = std::move(name);
  if (!scene) return nullptr;
  _current_scene = _root->add_child(std::move(scene));
  return _current_scene;
}

void SceneTree::apply_scene_switch() {
  if (!_scene_switch_pending) return;
  // The flag is cleared and the name copied first, so a change_scene call made while the new scene
  // is built stays pending for the next frame.
  _scene_switch_pending = false;
  const std::string name = _pending_scene;
  // Free the old scene before building the new one, so the two never share services.
  set_current_scene(nullptr, name);
  set_current_scene(_scenes[name](*this), name);
}

void SceneTree::frame(double delta) {
  _physics_accumulator += delta;
  const double step = physics_step();
  // A long stall runs at most a handful of steps, so the game never spirals.
  int steps = 0;
  while (_physics_accumulator >= step - 1e-9 && steps < 8) {
    _physics_accumulator -= step;
    physics_frame(step);
    ++steps;
  }
  // At 60 ticks a stall of 0.5 s owes 30 steps: 8 run, and the 22 left are cut to one.
  if (steps == 8) _physics_accumulator = std::min(_physics_accumulator, step);
  process_frame(delta);
  flush_deletions();
  apply_scene_switch();
  ++_process_frames;
  _input.set_frame(_process_frames, _physics_frames, false);
}

void SceneTree::physics_frame(double step) {
  _in_physics = true;
  _input.set_frame(_process_frames, _physics_frames, true);
  physics_step_started.emit(step);
  _root->propagate_physics_process(step);
  ++_physics_frames;
  _in_physics = false;
  _input.set_frame(_process_frames, _physics_frames, false);
}

void SceneTree::process_frame(double delta) {
  _root->propagate_process(delta);

  // Timers count paused or not. A timer made while they advance (a coroutine waiting again
  // as soon as its wait ends) starts counting next frame, so chained waits keep their length.
  const size_t timer_count = _timers.size();
  for (size_t i = 0; i < timer_count; ++i) {
    // A copied pointer, since advancing may append to _timers and move its storage.
    auto timer = _timers[i];
    timer->advance(delta);
  }
  std::erase_if(_timers, [](const auto& t) { return t->finished(); });

  for (size_t i = 0; i < _tweens.size(); ++i) {
    OwnedTween entry = _tweens[i];
    // The life check comes first: owner is a raw pointer, to be followed only while life has not
    // expired.
    if (entry.life.expired() || !entry.tween->is_running()) continue;
    if (!entry.owner->can_process()) continue;
    entry.tween->advance(delta);
  }
  std::erase_if(_tweens,
                [](const OwnedTween& t) { return t.life.expired() || !t.tween->is_running(); });
}

void SceneTree::flush_deletions() {
  // Taken from the front one by one, because removing a node may strike others from the queue or
  // add more.
  while (!_delete_queue.empty()) {
    Node* node = _delete_queue.front();
    _delete_queue.erase(_delete_queue.begin());
    if (node == _current_scene) {
      // Goes through set_current_scene so that _current_scene does not dangle; the name stays, so
      // a reload can still find the scene.
      set_current_scene(nullptr, _current_scene_name);
    } else if (Node* parent = node->parent()) {
      parent->remove_child(node);  // the returned owner dies here
    }
  }
}

void SceneTree::input_event(InputEvent& event) {
  _input.parse_event(event);
  input_event_seen.emit(event);
  _root->propagate_input(event, false);
  if (!event.handled && gui_input_stage) gui_input_stage(event);
  if (!event.handled) _root->propagate_input(event, true);
}

void SceneTree::focus_lost() {
  focus_was_lost.emit();
}

namespace {

// Parents come before their children: a root holding A (with child B) and C gives A, B, C.
void collect_in_tree_order(Node& node, std::string_view group, std::vector<Node*>& out) {
  if (node.is_in_group(group)) out.push_back(&node);
  for (size_t i = 0; i < node.child_count(); ++i) collect_in_tree_order(*node.child(i), group, out);
}

}  // namespace

// Null means that no node ever joined the group. The result points at the stored list, which later
// joins and exits change, so get_nodes_in_group hands out a copy.
const std::vector<Node*>* SceneTree::group_in_tree_order(std::string_view name) const {
  auto it = _groups.find(name);
  if (it == _groups.end()) return nullptr;
  Group& group = it->second;
  if (!group.in_tree_order) {
    group.nodes.clear();
    collect_in_tree_order(*_root, name, group.nodes);
    group.in_tree_order = true;
  }
  return &group.nodes;
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
  const std::vector<Node*>* nodes = group_in_tree_order(group);
  return nodes ? *nodes : std::vector<Node*>{};
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
  const std::vector<Node*>* nodes = group_in_tree_order(group);
  return nodes && !nodes->empty() ? nodes->front() : nullptr;
}

TimerRef SceneTree::create_timer(double seconds) {
  auto timer = std::make_shared<SceneTreeTimer>(seconds);
  _timers.push_back(timer);
  return TimerRef(timer);
}

std::shared_ptr<Tween> SceneTree::create_tween_for(const Node& owner) {
  auto tween = std::make_shared<Tween>();
  _tweens.push_back(OwnedTween{owner.life(), &owner, tween});
  return tween;
}

void SceneTree::node_entered(Node* node) {
  for (const auto& g : node->groups()) node_entered_group(node, g);
}

void SceneTree::node_exiting(Node* node) {
  for (const auto& g : node->groups()) node_left_group(node, g);
  std::erase(_delete_queue, node);
}

void SceneTree::queue_delete(Node* node) {
  if (std::find(_delete_queue.begin(), _delete_queue.end(), node) == _delete_queue.end())
    _delete_queue.push_back(node);
}

void SceneTree::node_entered_group(Node* node, const std::string& group) {
  Group& g = _groups[group];
  ++_group_joins;
  g.nodes.push_back(node);
  g.in_tree_order = false;
}

// Erasing keeps the others in order, so the flag stays as it is. An emptied group remains in the
// map.
void SceneTree::node_left_group(Node* node, const std::string& group) {
  auto it = _groups.find(group);
  if (it != _groups.end()) std::erase(it->second.nodes, node);
}

void SceneTree::child_moved() {
  for (auto& [name, group] : _groups) group.in_tree_order = false;
}

}  // namespace engine
