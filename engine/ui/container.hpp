#pragma once
#include <vector>

#include "engine/ui/control.hpp"

namespace engine {

// A control that places its visible child controls itself, by their minimum sizes and
// size flags, instead of by their anchors. Passes the pointer on by default.
class Container : public Control {
 public:
  explicit Container(std::string name = "Container");

  // Fills the rectangle along each axis with SIZE_FILL; otherwise the child keeps its
  // minimum size at the start, the centre or the end of it.
  static void fit_child_in_rect(Control& child, const Rect2& rect);

 protected:
  void _layout_children() override { _sort_children(); }
  virtual void _sort_children() = 0;
  std::vector<Control*> visible_child_controls() const;
};

}  // namespace engine
