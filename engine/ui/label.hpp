#pragma once
#include <string>
#include <vector>

#include "engine/ui/control.hpp"

namespace engine {

// Plain text: lines at newlines (and at word breaks with autowrap), aligned in the
// label's rectangle. Ignores the pointer by default.
class Label : public Control {
 public:
  explicit Label(std::string name = "Label", std::string text = "");
  std::string_view theme_type() const override { return "Label"; }

  const std::string& text() const { return _text; }
  void set_text(std::string text);
  HorizontalAlignment horizontal_alignment() const { return _h_align; }
  VerticalAlignment vertical_alignment() const { return _v_align; }
  void set_horizontal_alignment(HorizontalAlignment a) { _h_align = a; }
  void set_vertical_alignment(VerticalAlignment a) { _v_align = a; }
  bool autowrap() const { return _autowrap; }
  // Wrapped labels take their width from the layout and grow downward.
  void set_autowrap(bool wrap);
  // The lines as drawn at the current width.
  std::vector<std::string> lines() const;

 protected:
  glm::vec2 _get_minimum_size() const override;
  bool _min_height_follows_width() const override { return _autowrap; }
  void _draw(Canvas& canvas) override;

 private:
  std::vector<std::string> lines_for(float width) const;

  std::string _text;
  HorizontalAlignment _h_align = HorizontalAlignment::LEFT;
  VerticalAlignment _v_align = VerticalAlignment::TOP;
  bool _autowrap = false;
};

}  // namespace engine
