#include "engine/ui/canvas_layer.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void CanvasLayer::set_visible(bool v) {
  if (_visible == v) return;
  _visible = v;
  if (auto* ui = tree_or_null() ? tree().find<UiSystem>() : nullptr) {
    ui->queue_layout();
    if (!v) ui->subtree_hidden(this);
  }
}

}  // namespace engine
