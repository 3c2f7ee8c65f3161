#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Places its visible children in rows of `columns`, left to right and top to bottom: the
// columns share the width equally, each row is as tall as its tallest child. One column
// is a plain list.
class GridContainer : public Container {
 public:
  explicit GridContainer(std::string name = "GridContainer");
  std::string_view theme_type() const override { return "GridContainer"; }

  int columns() const { return _columns; }
  void set_columns(int columns);
  float separation() const { return _separation; }
  void set_separation(float separation);

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _sort_children() override;

 private:
  // The height of each row, by the children's minimum sizes.
  std::vector<float> row_heights(const std::vector<Control*>& kids) const;

  int _columns = 1;
  float _separation = 0.0f;
};

}  // namespace engine
