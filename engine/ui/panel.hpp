#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// A rounded translucent box (the theme's "panel" style); stops the pointer.
class Panel : public Control {
 public:
  explicit Panel(std::string name = "Panel");
  std::string_view theme_type() const override { return "Panel"; }

 protected:
  void _draw(Canvas& canvas) override;
};

// A panel that holds its children inside the style's margins and is as big as they need.
class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = "PanelContainer");
  std::string_view theme_type() const override { return "PanelContainer"; }

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _sort_children() override;
  void _draw(Canvas& canvas) override;
};

// A plain filled rectangle; stops the pointer (a backdrop that closes an overlay).
class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = "ColorRect", glm::vec4 color = glm::vec4(1.0f));
  std::string_view theme_type() const override { return "ColorRect"; }
  const glm::vec4& color() const { return _color; }
  void set_color(const glm::vec4& c) { _color = c; }

 protected:
  void _draw(Canvas& canvas) override;

 private:
  glm::vec4 _color;
};

}  // namespace engine
