#include "engine/physics/sphere_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t MIN_TABLE = 64;
// Cell coordinates stay below this, so that no cell's key is 0 (see pack).
constexpr float COORD_RANGE = float((1 << 20) - 1);

// The cell coordinates of x, y and z (the fourth lane is left over), already divided by the
// cell size, three at once; false when one is out of range or not a number. Cheaper than
// std::floor where it is a call into the library.
bool cell_coordinates(Lanes v, LaneMask& out) {
  const Lanes limit = Lanes{} + COORD_RANGE;
  if ((lanes_set((v > -limit) & (v < limit)) & 7u) != 7u) return false;
  const LaneMask truncated = __builtin_convertvector(v, LaneMask);
  out = truncated + (__builtin_convertvector(truncated, Lanes) > v);  // a true lane is -1
  return true;
}
Lanes lanes_of(const btVector3& v) { return Lanes{float(v.x()), float(v.y()), float(v.z()), 0.0f}; }
// Whether coordinates already divided by the cell size lie in the cell whose least
// coordinates are corner: the same as cell_coordinates giving corner, without the rounding.
bool in_cell(Lanes v, Lanes corner) {
  const Lanes limit = Lanes{} + COORD_RANGE;
  return (lanes_set((v >= corner) & (v < corner + 1.0f) & (v > -limit)) & 7u) == 7u;
}
}  // namespace

SphereGrid::Block SphereGrid::empty_block() {
  const Lanes none = Lanes{} + std::nanf("");
  return {none, none, none, none, none, none, {}};
}

void SphereGrid::Block::set(int lane, const btVector3& centre, float radius) {
  const Lanes c = lanes_of(centre);
  const Lanes r = Lanes{} + radius;
  const Lanes lo = c - r, hi = c + r;
  lx[lane] = lo[0];
  ly[lane] = lo[1];
  lz[lane] = lo[2];
  hx[lane] = hi[0];
  hy[lane] = hi[1];
  hz[lane] = hi[2];
}

uint32_t SphereGrid::List::push(const btVector3& centre, float radius, Id id) {
  const uint32_t index = count++;
  if (index % WIDTH == 0) blocks.push_back(empty_block());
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
  to.lx[k] = from.lx[l];
  to.ly[k] = from.ly[l];
  to.lz[k] = from.lz[l];
  to.hx[k] = from.hx[l];
  to.hy[k] = from.hy[l];
  to.hz[k] = from.hz[l];
  to.id[k] = from.id[l];
  const Id moved = from.id[l];
  if (l == 0) {
    blocks.pop_back();
  } else {
    const float none = std::nanf("");
    from.lx[l] = from.ly[l] = from.lz[l] = from.hx[l] = from.hy[l] = from.hz[l] = none;
  }
  return moved;
}

void SphereGrid::List::set(uint32_t index, const btVector3& centre, float radius) {
  block(index).set(int(index % WIDTH), centre, radius);
}

SphereGrid::SphereGrid(float cell_size)
    : _cell(cell_size), _inverse_cell(1.0f / cell_size), _table(MIN_TABLE) {}

bool SphereGrid::cell_of(const btVector3& centre, float radius, LaneMask& cell) const {
  return radius <= _cell * 0.5f && cell_coordinates(lanes_of(centre) * _inverse_cell, cell);
}

bool SphereGrid::cell_range(const btVector3& lo, const btVector3& hi, LaneMask& from,
                            LaneMask& to) const {
  // A sphere in a cell reaches at most its radius beyond it.
  if (!cell_coordinates((lanes_of(lo) - _reach) * _inverse_cell, from) ||
      !cell_coordinates((lanes_of(hi) + _reach) * _inverse_cell, to))
    return false;
  const LaneMask span = to - from + 1;
  if (span[0] <= 0 || span[1] <= 0 || span[2] <= 0) return true;
  const double count = double(span[0]) * double(span[1]) * double(span[2]);
  return count <= double(4 * (_cell_count - _empty_cells) + 64);
}

uint32_t SphereGrid::cell_for(uint64_t key) {
  if (const Cell* found = find_cell(key)) return uint32_t(found - _table.data());
  if (2 * (_cell_count + 1) > _table.size()) {
    rehash(_table.size() * 2);
    if (const Cell* found = find_cell(key)) return uint32_t(found - _table.data());
  }
  const size_t mask = _table.size() - 1;
  size_t b = bucket(key, mask);
  while (_table[b].key != 0) b = (b + 1) & mask;
  _table[b].key = key;
  ++_cell_count;
  ++_empty_cells;
  return uint32_t(b);
}

void SphereGrid::rehash(size_t table_size) {
  // Cells left empty are dropped here, so a sphere that wanders far leaves no trail.
  std::vector<Cell> old(std::move(_table));
  _cell_count = _empty_cells = 0;
  for (const Cell& c : old) _cell_count += c.key != 0 && c.list.count != 0;
  while (2 * (_cell_count + 1) > table_size) table_size *= 2;
  _table = std::vector<Cell>(std::max(table_size, MIN_TABLE));
  _reach = 0.0f;
  const size_t mask = _table.size() - 1;
  for (Cell& c : old) {
    if (c.key == 0 || c.list.count == 0) continue;
    size_t b = bucket(c.key, mask);
    while (_table[b].key != 0) b = (b + 1) & mask;
    _table[b] = std::move(c);
    const List& list = _table[b].list;
    for (uint32_t k = 0; k < list.count; ++k) {
      const Block& block = list.block(k);
      _spheres[block.id[k % WIDTH]].cell = uint32_t(b);
      _reach = std::max(_reach, _spheres[block.id[k % WIDTH]].sphere.radius);
    }
  }
}

SphereGrid::List& SphereGrid::list_of(const Slot& s) {
  return s.cell == LARGE ? _large : _table[s.cell].list;
}

void SphereGrid::place(Id id) {
  Slot& s = _spheres[id];
  s.cell = LARGE;
  LaneMask c;
  if (cell_of(s.sphere.centre, s.sphere.radius, c)) {
    s.corner = __builtin_convertvector(c, Lanes);
    s.cell = cell_for(pack(c[0], c[1], c[2]));
    _reach = std::max(_reach, s.sphere.radius);
    if (_table[s.cell].list.count == 0) --_empty_cells;
  }
  s.index = list_of(s).push(s.sphere.centre, s.sphere.radius, id);
}

void SphereGrid::unplace(Id id) {
  const Slot& s = _spheres[id];
  List& list = list_of(s);
  _spheres[list.remove(s.index)].index = s.index;
  if (s.cell != LARGE && list.count == 0 && ++_empty_cells > _cell_count / 2 + MIN_TABLE)
    rehash(_table.size());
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
  --_live;
}

}  // namespace engine
