#pragma once
// The broad phase of the spheres of a physics world: a uniform grid over the region where
// the spheres are, so that the spheres near a box are found by looking at a few cells.
// Internal to the physics sources.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/lanes.hpp"

namespace engine {

class SphereGrid {
 public:
  using Id = uint32_t;
  struct Sphere {
    btVector3 centre;
    float radius;
    void* user;
  };
  // What a query reports of a sphere (its user is sphere(id).user, one look further).
  struct Entry {
    float x, y, z, r;
    Id id;
  };

  // Each sphere lies in the cell of its centre. One whose radius is more than half a cell,
  // whose centre is not finite, or whose cell lies so far from the others that the region
  // would grow too large to hold them all, lies in a list that every query looks through.
  explicit SphereGrid(float cell_size);

  Id insert(const btVector3& centre, float radius, void* user);
  void move(Id id, const btVector3& centre);
  void remove(Id id);
  const Sphere& sphere(Id id) const { return _spheres[id].sphere; }
  size_t size() const { return _live; }
  float cell_size() const { return _cell; }
  // The cells held, some of them perhaps empty.
  size_t cell_count() const { return _cells.size(); }

  static constexpr Id NONE = ~0u;
  // Visits the entry of every sphere whose bounding box meets the box [lo, hi] (faces
  // included), once each, but the sphere skip. The visitor must not change the grid.
  template <class Visit>
  void query(const btVector3& lo, const btVector3& hi, Visit&& visit, Id skip = NONE) const {
    const LaneBox q(lo, hi);
    const LaneMask skipped = LaneMask{} + int(skip);
    // One bit for each sphere of the block that is met.
    auto meets = [&](const Block& b) {
      LaneMask ids;
      std::memcpy(&ids, b.id, sizeof ids);
      // The bounds of each sphere's box, made as a box made in place would be.
      return lanes_set((b.x + b.r >= q.lx) & (b.x - b.r <= q.hx) & (b.y + b.r >= q.ly) &
                       (b.y - b.r <= q.hy) & (b.z + b.r >= q.lz) & (b.z - b.r <= q.hz) &
                       (ids != skipped));
    };
    auto look_block = [&](const Block& b) {
      for (unsigned met = meets(b); met != 0; met &= met - 1) visit(entry(b, __builtin_ctz(met)));
    };
    auto look = [&](const List& list) {
      look_block(list.first);
      if (list.count > WIDTH)
        for (const Block& b : list.more) look_block(b);
    };
    if (_large.count != 0) look(_large);
    LaneMask from, to;
    if (!cell_range(lo, hi, from, to)) {
      for (const List& cell : _cells) look(cell);
      return;
    }
    // Most boxes (a ball's step among them) lie within two cells a side. Then the eight
    // cells from the least are looked at, whatever the range: a cell beyond it holds no
    // sphere that meets the box. With a fixed count of cells, and the first blocks' spheres
    // met gathered before any is visited, few turns are left to guess.
    if ((lanes_set((to - from <= 1) & (from + 1 < _size)) & 7u) == 7u) {
      const size_t dy = size_t(_size[2]), dx = size_t(_size[1]) * dy;
      const List* c = &_cells[size_t(from[0]) * dx + size_t(from[1]) * dy + size_t(from[2])];
      const List* const cells[8] = {c,      c + 1,      c + dy,      c + dy + 1,
                                    c + dx, c + dx + 1, c + dx + dy, c + dx + dy + 1};
      uint32_t met = 0;
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) met |= meets(cells[k]->first) << (WIDTH * k);
      for (; met != 0; met &= met - 1) {
        const int bit = __builtin_ctz(met);
        visit(entry(cells[bit / WIDTH]->first, bit % WIDTH));
      }
#pragma GCC unroll 8
      for (const List* cell : cells)
        if (cell->count > WIDTH)
          for (const Block& b : cell->more) look_block(b);
      return;
    }
    for (int x = from[0]; x <= to[0]; ++x)
      for (int y = from[1]; y <= to[1]; ++y) {
        const List* column = &_cells[size_t(x * _size[1] + y) * size_t(_size[2])];
        for (int z = from[2]; z <= to[2]; ++z) look(column[z]);
      }
  }

 private:
  static constexpr uint32_t LARGE = ~0u;
  static constexpr int WIDTH = LANES;
  // Four spheres side by side, so that one test looks at all four. An empty lane is not a
  // number, and meets nothing.
  struct Block {
    Lanes x, y, z, r;
    Id id[WIDTH];
    void set(int lane, const btVector3& centre, float radius);
  };
  static Entry entry(const Block& b, int lane) {
    return {b.x[lane], b.y[lane], b.z[lane], b.r[lane], b.id[lane]};
  }
  static Block empty_block();
  // The spheres of a cell: the first few in place, so that a look at a cell of the region
  // reads its neighbours' memory, not memory of its own elsewhere.
  struct List {
    Block first = empty_block();
    std::vector<Block> more;
    uint32_t count = 0;
    // Returns the new entry's index.
    uint32_t push(const btVector3& centre, float radius, Id id);
    // Moves the last entry into index; returns its id.
    Id remove(uint32_t index);
    void set(uint32_t index, const btVector3& centre, float radius);
    Block& block(uint32_t index) { return index < WIDTH ? first : more[index / WIDTH - 1]; }
    const Block& block(uint32_t index) const {
      return index < WIDTH ? first : more[index / WIDTH - 1];
    }
  };
  struct Slot {
    Sphere sphere;
    Lanes corner{};         // its cell's least coordinates, in cells
    uint32_t cell = LARGE;  // its cell's place in _cells, or LARGE for the large list
    uint32_t index = 0;     // in that list
  };

  // The cells of the region that may hold a sphere meeting the box, counted from the
  // region's least corner and clipped to it (an empty range when none); false when a
  // coordinate is not finite or too large, and every cell must be looked through.
  bool cell_range(const btVector3& lo, const btVector3& hi, LaneMask& from, LaneMask& to) const {
    // A sphere in a cell reaches at most its radius beyond it.
    if (!cell_coordinates((lanes_of(lo) - _reach) * _inverse_cell, from) ||
        !cell_coordinates((lanes_of(hi) + _reach) * _inverse_cell, to))
      return false;
    const LaneMask none{};
    from -= _origin;
    from = from < none ? none : from;
    to -= _origin;
    to = to >= _size ? _size - 1 : to;
    return true;
  }
  // The cell coordinates of a sphere that may lie in a cell; false for the large list.
  bool cell_of(const btVector3& centre, float radius, LaneMask& cell) const;
  // The place in _cells of the cell, growing the region to take it in when it is not too
  // large; false when the cell stays outside.
  bool take_in(LaneMask cell, uint32_t& place);
  uint32_t place_of(LaneMask cell) const {
    const LaneMask d = cell - _origin;
    return uint32_t((d[0] * _size[1] + d[1]) * _size[2] + d[2]);
  }
  List& list_of(const Slot& s);
  void place(Id id);
  void unplace(Id id);

  float _cell;
  float _inverse_cell;
  // The largest radius of a sphere in a cell.
  float _reach = 0.0f;
  std::vector<Slot> _spheres;
  std::vector<Id> _free;
  List _large;
  // The region: _size[0] by _size[1] by _size[2] cells from the cell _origin, x slowest.
  LaneMask _origin{};
  LaneMask _size{};
  std::vector<List> _cells;
  size_t _live = 0;
};

}  // namespace engine
