#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// A row or a column: children one after another at their minimum sizes, "separation"
// pixels apart (theme constant, 10 by default). Children that expand share what room is
// left in proportion to their stretch ratios; without any, `alignment` places the group.
class BoxContainer : public Container {
 public:
  enum class Alignment { BEGIN, CENTER, END };

  BoxContainer(std::string name, bool vertical);
  bool vertical() const { return _vertical; }
  Alignment alignment() const { return _alignment; }
  void set_alignment(Alignment a);
  float separation() const { return get_theme_constant("separation"); }
  void set_separation(float pixels) { add_theme_constant_override("separation", pixels); }

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _sort_children() override;

 private:
  bool _vertical;
  Alignment _alignment = Alignment::BEGIN;
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "VBoxContainer")
      : BoxContainer(std::move(name), true) {}
  std::string_view theme_type() const override { return "VBoxContainer"; }
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "HBoxContainer")
      : BoxContainer(std::move(name), false) {}
  std::string_view theme_type() const override { return "HBoxContainer"; }
};

}  // namespace engine
