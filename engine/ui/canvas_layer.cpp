/*
 * Shows or hides a whole layer, asking for a new layout and telling the controls in it.
 */
#include "engine/ui/canvas_layer.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void CanvasLayer::set_visible(bool v) {
  if (_visible == v) return;
  _visible = v;
  if (auto* ui = tree_or_null() ? tree().find<UiSystem>() : nullptr) {
    ui->queue_layout();
    if (!v) ui->subtree_hidden(this);
  }
  notify_controls(*this);
}

// Stops at the first control on each branch, which passes the change on to its own child controls.
void CanvasLayer::notify_controls(Node& node) {
  for (size_t i = 0; i < node.child_count(); ++i) {
    if (auto* c = dynamic_cast<Control*>(node.child(i)))
      c->propagate_visibility_changed();
    else
      notify_controls(*node.child(i));
  }
}

}  // namespace engine
