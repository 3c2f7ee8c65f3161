#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Keeps each child at its minimum size in its middle.
class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
  std::string_view theme_type() const override { return "CenterContainer"; }

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _sort_children() override;
};

}  // namespace engine
