/*
 * Lays out visible children in equal columns with rows of differing height. The minimum size and
 * the placement both use row_heights(), so the height asked for matches the rows that are placed.
 * Hidden children take no cell, and setters queue a new layout.
 */
#include "engine/ui/grid_container.hpp"

#include <algorithm>

namespace engine {

GridContainer::GridContainer(std::string name) : Container(std::move(name)) {}

void GridContainer::set_columns(int columns) {
  // The count is a divisor below, so it must be at least one.
  columns = std::max(1, columns);
  if (columns == _columns) return;
  _columns = columns;
  queue_layout();
}

void GridContainer::set_separation(float separation) {
  _separation = separation;
  queue_layout();
}

std::vector<float> GridContainer::row_heights(const std::vector<Control*>& kids) const {
  // Rounds up so a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  std::vector<float> rows((kids.size() + _columns - 1) / _columns, 0.0f);
  for (size_t i = 0; i < kids.size(); ++i)
    rows[i / _columns] = std::max(rows[i / _columns], kids[i]->combined_minimum_size().y);
  return rows;
}

glm::vec2 GridContainer::_get_minimum_size() const {
  const auto kids = visible_child_controls();
  if (kids.empty()) return glm::vec2(0.0f);
  float widest = 0.0f;
  for (const Control* c : kids) widest = std::max(widest, c->combined_minimum_size().x);
  const int columns = std::min<int>(_columns, static_cast<int>(kids.size()));
  const std::vector<float> rows = row_heights(kids);
  // There is at least one row here, so the unsigned subtraction can't wrap.
  float height = _separation * static_cast<float>(rows.size() - 1);
  for (float h : rows) height += h;
  return {widest * columns + _separation * (columns - 1), height};
}

void GridContainer::_sort_children() {
  const auto kids = visible_child_controls();
  if (kids.empty()) return;
  const int columns = std::min<int>(_columns, static_cast<int>(kids.size()));
  // A width of 320 with separation 10 and 3 columns gives (320 - 20) / 3 = 100, so columns start
  // at 0, 110 and 220.
  const float width = (size().x - _separation * (columns - 1)) / columns;
  const std::vector<float> rows = row_heights(kids);
  float y = 0.0f;
  for (size_t row = 0; row < rows.size(); ++row) {
    for (int column = 0; column < columns; ++column) {
      // Steps by _columns, as row_heights() does; the reduced count differs from it only when
      // there is a single row, where row is 0.
      const size_t i = row * _columns + column;
      if (i >= kids.size()) break;
      fit_child_in_rect(*kids[i], Rect2({column * (width + _separation), y}, {width, rows[row]}));
    }
    y += rows[row] + _separation;
  }
}

}  // namespace engine
