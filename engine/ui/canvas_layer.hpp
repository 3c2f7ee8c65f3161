#pragma once
#include "engine/core/node.hpp"

namespace engine {

// A layer of user interface over the 3D view. Layers are drawn by rising number, and a
// higher layer gets the pointer first; controls outside any layer are on layer 0.
class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1)
      : Node(std::move(name)), _layer(layer) {}

  int layer() const { return _layer; }
  void set_layer(int layer) { _layer = layer; }
  bool visible() const { return _visible; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

 private:
  static void notify_controls(Node& node);

  int _layer;
  bool _visible = true;
};

}  // namespace engine
