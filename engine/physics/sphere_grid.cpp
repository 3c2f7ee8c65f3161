#include "engine/physics/sphere_grid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.hpp"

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

SphereGrid::Quad SphereGrid::empty_quad() {
  const Lanes none = Lanes{} + std::nanf("");
  return {none, none, none, none};
}

void SphereGrid::Quad::set(int lane, const btVector3& centre, float radius) {
  x[lane] = float(centre.x());
  y[lane] = float(centre.y());
  z[lane] = float(centre.z());
  r[lane] = radius;
}

void SphereGrid::Quad::clear(int lane) {
  x[lane] = y[lane] = z[lane] = r[lane] = std::nanf("");
}

uint32_t SphereGrid::List::push(Quad& front, const btVector3& centre, float radius, Id id) {
  const uint32_t index = count++;
  if (index >= WIDTH && index % WIDTH == 0) more.push_back({empty_quad(), {}});
  spheres(front, index).set(int(index % WIDTH), centre, radius);
  this->id(index) = id;
  return index;
}

SphereGrid::Id SphereGrid::List::remove(Quad& front, uint32_t index) {
  ENGINE_ASSERT(index < count, "a cell's list removes only a sphere it holds");
  const uint32_t last = --count;
  Quad& from = spheres(front, last);
  const int l = int(last % WIDTH);
  Quad& to = spheres(front, index);
  const int k = int(index % WIDTH);
  to.x[k] = from.x[l];
  to.y[k] = from.y[l];
  to.z[k] = from.z[l];
  to.r[k] = from.r[l];
  const Id moved = id(last);
  id(index) = moved;
  if (l == 0 && last >= WIDTH) {
    more.pop_back();
  } else {
    from.clear(l);
  }
  return moved;
}

SphereGrid::SphereGrid(float cell_size) : _cell(cell_size), _inverse_cell(1.0f / cell_size) {}

bool SphereGrid::cell_of(const btVector3& centre, float radius, LaneMask& cell) const {
  return radius <= _cell * 0.5f && cell_coordinates(lanes_of(centre) * _inverse_cell, cell);
}

bool SphereGrid::take_in(LaneMask cell, uint32_t& place) {
  const bool empty = _lists.empty();
  if (!empty && (lanes_set((cell >= _origin) & (cell < _origin + _size)) & 7u) == 7u) {
    place = place_of(cell);
    return true;
  }
  // Grown by a quarter again on the side it grows, so that spheres flying out one by one do
  // not make it grow at every step; no more, so that the region of a room's spheres stays
  // close to the room (every cell's front is read by the queries near it).
  LaneMask lo = cell, hi = cell;
  for (int i = 0; i < 3; ++i) {
    if (empty) {
      lo[i] -= GROWTH;
      hi[i] += GROWTH;
      continue;
    }
    const int old_lo = _origin[i], old_hi = _origin[i] + _size[i] - 1;
    const int grow = std::max(GROWTH, _size[i] / 4);
    lo[i] = cell[i] < old_lo ? std::max(cell[i] - grow, -COORD_LIMIT) : old_lo;
    hi[i] = cell[i] > old_hi ? std::min(cell[i] + grow, COORD_LIMIT) : old_hi;
  }
  const LaneMask size = hi - lo + 1;
  const double volume = double(size[0]) * double(size[1]) * double(size[2]);
  if (volume > double(std::max(MIN_CELLS, CELLS_PER_SPHERE * (_live + 1)))) return false;

  std::vector<Front> old_fronts(std::move(_fronts));
  std::vector<List> old_lists(std::move(_lists));
  const LaneMask old_origin = _origin, old_size = _size;
  _origin = lo;
  _size = size;
  _fronts = std::vector<Front>(size_t(volume));
  _lists = std::vector<List>(size_t(volume));
  _crowded = std::vector<uint8_t>(size_t(volume));
  for (size_t k = 0; k < old_lists.size(); ++k) {
    if (old_lists[k].count == 0) continue;
    const int z = int(k % size_t(old_size[2])),
              y = int(k / size_t(old_size[2]) % size_t(old_size[1])),
              x = int(k / (size_t(old_size[2]) * size_t(old_size[1])));
    const uint32_t to = place_of(old_origin + LaneMask{x, y, z, 0});
    _fronts[to] = old_fronts[k];
    _lists[to] = std::move(old_lists[k]);
    const List& list = _lists[to];
    _crowded[to] = list.count > WIDTH;
    for (uint32_t i = 0; i < list.count; ++i) _spheres[list.id(i)].cell = to;
  }
  place = place_of(cell);
  return true;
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
  s.index = list_of(s).push(front_of(s), s.sphere.centre, s.sphere.radius, id);
  note_crowding(s);
}

void SphereGrid::unplace(Id id) {
  const Slot& s = _spheres[id];
  const Id moved = list_of(s).remove(front_of(s), s.index);
  note_crowding(s);
  _spheres[moved].index = s.index;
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
    list_of(s).spheres(front_of(s), s.index).set(int(s.index % WIDTH), centre, s.sphere.radius);
    return;
  }
  unplace(id);
  place(id);
}

void SphereGrid::remove(Id id) {
  ENGINE_ASSERT(id < _spheres.size() && _live > 0, "the grid removes only a sphere it holds");
  unplace(id);
  _free.push_back(id);
  // An empty grid starts its region afresh where the next spheres come.
  if (--_live == 0) {
    _fronts.clear();
    _lists.clear();
    _crowded.clear();
    _origin = _size = LaneMask{};
    _reach = 0.0f;
  }
}

}  // namespace engine
