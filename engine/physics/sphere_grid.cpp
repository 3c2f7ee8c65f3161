#include "engine/physics/sphere_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Cell coordinates take 21 bits each.
constexpr int COORD_LIMIT = 1 << 20;
constexpr size_t MIN_TABLE = 64;

size_t bucket(uint64_t key, size_t mask) {
  return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

SphereGrid::SphereGrid(float cell_size)
    : _cell(cell_size), _inverse_cell(1.0f / cell_size), _table(MIN_TABLE, 0) {}

uint64_t SphereGrid::pack(int x, int y, int z) {
  auto field = [](int v) { return uint64_t(uint32_t(v + COORD_LIMIT)) & 0x1FFFFFu; };
  return field(x) | field(y) << 21 | field(z) << 42;
}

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

int32_t SphereGrid::find_cell(uint64_t key) const {
  const size_t mask = _table.size() - 1;
  for (size_t b = bucket(key, mask);; b = (b + 1) & mask) {
    const uint32_t entry = _table[b];
    if (entry == 0) return -1;
    if (_cells[entry - 1].key == key) return int32_t(entry - 1);
  }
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
  while (_table[b] != 0) b = (b + 1) & mask;
  _table[b] = uint32_t(_cells.size());
  return uint32_t(_cells.size() - 1);
}

void SphereGrid::rehash(size_t table_size) {
  // Cells left empty are dropped here, so a sphere that wanders far leaves no trail.
  std::erase_if(_cells, [](const Cell& c) { return c.entries.empty(); });
  _empty_cells = 0;
  _reach = 0.0f;
  while (2 * (_cells.size() + 1) > table_size) table_size *= 2;
  _table.assign(std::max(table_size, MIN_TABLE), 0);
  const size_t mask = _table.size() - 1;
  for (size_t i = 0; i < _cells.size(); ++i) {
    size_t b = bucket(_cells[i].key, mask);
    while (_table[b] != 0) b = (b + 1) & mask;
    _table[b] = uint32_t(i + 1);
    for (const Entry& e : _cells[i].entries) {
      _spheres[e.id].cell = uint32_t(i);
      _reach = std::max(_reach, e.r);
    }
  }
}

std::vector<SphereGrid::Entry>& SphereGrid::list_of(const Slot& s) {
  return s.cell == LARGE ? _large : _cells[s.cell].entries;
}

void SphereGrid::place(Id id) {
  Slot& s = _spheres[id];
  s.cell = LARGE;
  if (cell_of(s.sphere.centre, s.sphere.radius, s.key)) {
    s.cell = cell_for(s.key);
    _reach = std::max(_reach, s.sphere.radius);
    if (_cells[s.cell].entries.empty()) --_empty_cells;
  }
  std::vector<Entry>& list = list_of(s);
  s.index = uint32_t(list.size());
  const btVector3& c = s.sphere.centre;
  list.push_back({float(c.x()), float(c.y()), float(c.z()), s.sphere.radius, id, s.sphere.user});
}

void SphereGrid::unplace(Id id) {
  const Slot& s = _spheres[id];
  std::vector<Entry>& list = list_of(s);
  const Entry last = list.back();
  list[s.index] = last;
  _spheres[last.id].index = s.index;
  list.pop_back();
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
    Entry& e = list_of(s)[s.index];
    e.x = float(centre.x());
    e.y = float(centre.y());
    e.z = float(centre.z());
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
