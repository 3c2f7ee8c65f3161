#include "engine/physics/sphere_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t MIN_TABLE = 64;
}  // namespace

uint32_t SphereGrid::List::push(const Entry& e) {
  const uint32_t index = count++;
  const int lane = int(index % WIDTH);
  if (lane == 0) {
    const float none = std::nanf("");
    blocks.push_back({Lanes{} + none, Lanes{} + none, Lanes{} + none, Lanes{}, {}, {}});
  }
  Block& b = blocks[index / WIDTH];
  b.x[lane] = e.x;
  b.y[lane] = e.y;
  b.z[lane] = e.z;
  b.r[lane] = e.r;
  b.id[lane] = e.id;
  b.user[lane] = e.user;
  return index;
}

SphereGrid::Id SphereGrid::List::remove(uint32_t index) {
  const uint32_t last = --count;
  Block& from = blocks[last / WIDTH];
  const int l = int(last % WIDTH);
  Block& to = blocks[index / WIDTH];
  const int k = int(index % WIDTH);
  to.x[k] = from.x[l];
  to.y[k] = from.y[l];
  to.z[k] = from.z[l];
  to.r[k] = from.r[l];
  to.id[k] = from.id[l];
  to.user[k] = from.user[l];
  const Id moved = from.id[l];
  if (l == 0) {
    blocks.pop_back();
  } else {
    const float none = std::nanf("");
    from.x[l] = from.y[l] = from.z[l] = none;
  }
  return moved;
}

void SphereGrid::List::set_centre(uint32_t index, const btVector3& centre) {
  Block& b = blocks[index / WIDTH];
  const int k = int(index % WIDTH);
  b.x[k] = float(centre.x());
  b.y[k] = float(centre.y());
  b.z[k] = float(centre.z());
}

SphereGrid::SphereGrid(float cell_size)
    : _cell(cell_size), _inverse_cell(1.0f / cell_size), _table(MIN_TABLE, Bucket{0, 0}) {}

bool SphereGrid::cell_of(const btVector3& centre, float radius, uint64_t& key) const {
  if (!(radius <= _cell * 0.5f)) return false;
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const float v = std::floor(float(centre[i]) * _inverse_cell);
    if (!(std::abs(v) < float(COORD_LIMIT))) return false;
    c[i] = int(v);
  }
  key = pack(c[0], c[1], c[2]);
  return true;
}

bool SphereGrid::cell_range(const btVector3& lo, const btVector3& hi, int from[3],
                            int to[3]) const {
  // A sphere in a cell reaches at most its radius beyond it.
  const float reach = _reach;
  double count = 1.0;
  for (int i = 0; i < 3; ++i) {
    const float a = std::floor((float(lo[i]) - reach) * _inverse_cell);
    const float b = std::floor((float(hi[i]) + reach) * _inverse_cell);
    if (!(std::abs(a) < float(COORD_LIMIT) && std::abs(b) < float(COORD_LIMIT))) return false;
    from[i] = int(a);
    to[i] = int(b);
    count *= double(std::max(to[i] - from[i] + 1, 0));
  }
  return count <= double(4 * (_cells.size() - _empty_cells) + 64);
}

uint32_t SphereGrid::cell_for(uint64_t key) {
  if (const int32_t found = find_cell(key); found >= 0) return uint32_t(found);
  if (2 * (_cells.size() + 1) > _table.size()) {
    rehash(_table.size() * 2);
    if (const int32_t found = find_cell(key); found >= 0) return uint32_t(found);
  }
  _cells.push_back({key, {}});
  ++_empty_cells;
  const size_t mask = _table.size() - 1;
  size_t b = bucket(key, mask);
  while (_table[b].cell != 0) b = (b + 1) & mask;
  _table[b] = {key, uint32_t(_cells.size())};
  return uint32_t(_cells.size() - 1);
}

void SphereGrid::rehash(size_t table_size) {
  // Cells left empty are dropped here, so a sphere that wanders far leaves no trail.
  std::erase_if(_cells, [](const Cell& c) { return c.list.empty(); });
  _empty_cells = 0;
  _reach = 0.0f;
  while (2 * (_cells.size() + 1) > table_size) table_size *= 2;
  _table.assign(std::max(table_size, MIN_TABLE), Bucket{0, 0});
  const size_t mask = _table.size() - 1;
  for (size_t i = 0; i < _cells.size(); ++i) {
    size_t b = bucket(_cells[i].key, mask);
    while (_table[b].cell != 0) b = (b + 1) & mask;
    _table[b] = {_cells[i].key, uint32_t(i + 1)};
    const List& list = _cells[i].list;
    for (uint32_t k = 0; k < list.count; ++k) {
      const Block& block = list.blocks[k / WIDTH];
      _spheres[block.id[k % WIDTH]].cell = uint32_t(i);
      _reach = std::max(_reach, float(block.r[k % WIDTH]));
    }
  }
}

SphereGrid::List& SphereGrid::list_of(const Slot& s) {
  return s.cell == LARGE ? _large : _cells[s.cell].list;
}

void SphereGrid::place(Id id) {
  Slot& s = _spheres[id];
  s.cell = LARGE;
  if (cell_of(s.sphere.centre, s.sphere.radius, s.key)) {
    s.cell = cell_for(s.key);
    _reach = std::max(_reach, s.sphere.radius);
    if (_cells[s.cell].list.empty()) --_empty_cells;
  }
  const btVector3& c = s.sphere.centre;
  s.index = list_of(s).push(
      {float(c.x()), float(c.y()), float(c.z()), s.sphere.radius, id, s.sphere.user});
}

void SphereGrid::unplace(Id id) {
  const Slot& s = _spheres[id];
  List& list = list_of(s);
  _spheres[list.remove(s.index)].index = s.index;
  if (s.cell != LARGE && list.empty() && ++_empty_cells > _cells.size() / 2 + MIN_TABLE)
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
  uint64_t key = 0;
  const bool in_cell = cell_of(centre, s.sphere.radius, key);
  if (in_cell == (s.cell != LARGE) && (!in_cell || key == s.key)) {
    list_of(s).set_centre(s.index, centre);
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
