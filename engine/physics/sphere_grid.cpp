#include "engine/physics/sphere_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The region may always hold this many cells, and more for every sphere in the grid.
constexpr size_t MIN_CELLS = 512;
constexpr size_t CELLS_PER_SPHERE = 64;
// A region grows by at least this many cells beyond the cell it takes in.
constexpr int GROWTH = 2;

// Whether coordinates already divided by the cell size lie in the cell whose least
// coordinates are corner: the same as cell_coordinates giving corner, without the rounding.
bool in_cell(Lanes v, Lanes corner) {
  const Lanes limit = Lanes{} + COORD_RANGE;
  return (lanes_set((v >= corner) & (v < corner + 1.0f) & (v > -limit)) & 7u) == 7u;
}
}  // namespace

SphereGrid::Block SphereGrid::empty_block() {
  const Lanes none = Lanes{} + std::nanf("");
  return {none, none, none, none, {}};
}

void SphereGrid::Block::set(int lane, const btVector3& centre, float radius) {
  x[lane] = float(centre.x());
  y[lane] = float(centre.y());
  z[lane] = float(centre.z());
  r[lane] = radius;
}

uint32_t SphereGrid::List::push(const btVector3& centre, float radius, Id id) {
  const uint32_t index = count++;
  if (index >= WIDTH && index % WIDTH == 0) more.push_back(empty_block());
  set(index, centre, radius);
  block(index).id[index % WIDTH] = id;
  return index;
}

SphereGrid::Id SphereGrid::List::remove(uint32_t index) {
  const uint32_t last = --count;
  Block& from = block(last);
  const int l = int(last % WIDTH);
  Block& to = block(index);
  const int k = int(index % WIDTH);
  to.x[k] = from.x[l];
  to.y[k] = from.y[l];
  to.z[k] = from.z[l];
  to.r[k] = from.r[l];
  to.id[k] = from.id[l];
  const Id moved = from.id[l];
  if (l == 0 && last >= WIDTH) {
    more.pop_back();
  } else {
    const float none = std::nanf("");
    from.x[l] = from.y[l] = from.z[l] = from.r[l] = none;
  }
  return moved;
}

void SphereGrid::List::set(uint32_t index, const btVector3& centre, float radius) {
  block(index).set(int(index % WIDTH), centre, radius);
}

SphereGrid::SphereGrid(float cell_size) : _cell(cell_size), _inverse_cell(1.0f / cell_size) {}

bool SphereGrid::cell_of(const btVector3& centre, float radius, LaneMask& cell) const {
  return radius <= _cell * 0.5f && cell_coordinates(lanes_of(centre) * _inverse_cell, cell);
}

bool SphereGrid::take_in(LaneMask cell, uint32_t& place) {
  const bool empty = _cells.empty();
  if (!empty && (lanes_set((cell >= _origin) & (cell < _origin + _size)) & 7u) == 7u) {
    place = place_of(cell);
    return true;
  }
  // Grown by half again on the side it grows, so that spheres flying out one by one do not
  // make it grow at every step.
  LaneMask lo = cell, hi = cell;
  for (int i = 0; i < 3; ++i) {
    if (empty) {
      lo[i] -= GROWTH;
      hi[i] += GROWTH;
      continue;
    }
    const int old_lo = _origin[i], old_hi = _origin[i] + _size[i] - 1;
    const int grow = std::max(GROWTH, _size[i] / 2);
    lo[i] = cell[i] < old_lo ? std::max(cell[i] - grow, -COORD_LIMIT) : old_lo;
    hi[i] = cell[i] > old_hi ? std::min(cell[i] + grow, COORD_LIMIT) : old_hi;
  }
  const LaneMask size = hi - lo + 1;
  const double volume = double(size[0]) * double(size[1]) * double(size[2]);
  if (volume > double(std::max(MIN_CELLS, CELLS_PER_SPHERE * (_live + 1)))) return false;

  std::vector<List> old(std::move(_cells));
  const LaneMask old_origin = _origin, old_size = _size;
  _origin = lo;
  _size = size;
  _cells = std::vector<List>(size_t(volume));
  for (size_t k = 0; k < old.size(); ++k) {
    if (old[k].count == 0) continue;
    const int z = int(k % size_t(old_size[2])), y = int(k / size_t(old_size[2]) % size_t(old_size[1])),
              x = int(k / (size_t(old_size[2]) * size_t(old_size[1])));
    const uint32_t to = place_of(old_origin + LaneMask{x, y, z, 0});
    _cells[to] = std::move(old[k]);
    const List& list = _cells[to];
    for (uint32_t i = 0; i < list.count; ++i) _spheres[list.block(i).id[i % WIDTH]].cell = to;
  }
  place = place_of(cell);
  return true;
}

SphereGrid::List& SphereGrid::list_of(const Slot& s) {
  return s.cell == LARGE ? _large : _cells[s.cell];
}

void SphereGrid::place(Id id) {
  Slot& s = _spheres[id];
  s.cell = LARGE;
  LaneMask c;
  uint32_t at = 0;
  if (cell_of(s.sphere.centre, s.sphere.radius, c) && take_in(c, at)) {
    s.corner = __builtin_convertvector(c, Lanes);
    s.cell = at;
    _reach = std::max(_reach, s.sphere.radius);
  }
  s.index = list_of(s).push(s.sphere.centre, s.sphere.radius, id);
}

void SphereGrid::unplace(Id id) {
  const Slot& s = _spheres[id];
  List& list = list_of(s);
  _spheres[list.remove(s.index)].index = s.index;
}

SphereGrid::Id SphereGrid::insert(const btVector3& centre, float radius, void* user) {
  Id id;
  if (_free.empty()) {
    id = Id(_spheres.size());
    _spheres.emplace_back();
  } else {
    id = _free.back();
    _free.pop_back();
  }
  _spheres[id].sphere = {centre, radius, user};
  ++_live;
  place(id);
  return id;
}

void SphereGrid::move(Id id, const btVector3& centre) {
  Slot& s = _spheres[id];
  s.sphere.centre = centre;
  // Most moves stay in the cell, or out of every cell.
  LaneMask c;
  const bool stays = s.cell == LARGE ? !cell_of(centre, s.sphere.radius, c)
                                     : in_cell(lanes_of(centre) * _inverse_cell, s.corner);
  if (stays) {
    list_of(s).set(s.index, centre, s.sphere.radius);
    return;
  }
  unplace(id);
  place(id);
}

void SphereGrid::remove(Id id) {
  unplace(id);
  _free.push_back(id);
  // An empty grid starts its region afresh where the next spheres come.
  if (--_live == 0) {
    _cells.clear();
    _origin = _size = LaneMask{};
    _reach = 0.0f;
  }
}

}  // namespace engine
