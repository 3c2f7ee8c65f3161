#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Shows a part of one taller child and scrolls it vertically: with the mouse wheel, by
// dragging (a drag that starts on a button inside scrolls too, and the button lets go),
// and to whatever control inside takes the keyboard focus. Clips what lies outside.
class ScrollContainer : public Container {
 public:
  explicit ScrollContainer(std::string name = "ScrollContainer");
  std::string_view theme_type() const override { return "ScrollContainer"; }

  float scroll_vertical() const { return _scroll; }
  void set_scroll_vertical(float pixels);
  // How far it can scroll: the content's height beyond the container's.
  float max_scroll() const;
  // Scrolls the least that shows the whole of a control inside.
  void ensure_control_visible(const Control& control);

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _sort_children() override;
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;
  bool _takes_over_drags() const override { return max_scroll() > 0.0f; }
  void _descendant_focused(Control& focused) override { ensure_control_visible(focused); }

 private:
  Control* content() const;
  float content_height() const;
  float bar_room() const;

  float _scroll = 0.0f;
};

}  // namespace engine
