#pragma once
// The broad phase of the spheres of a physics world: a uniform grid over the region where
// the spheres are, so that the spheres near a box are found by looking at a few cells.
// Internal to the physics sources.
#include <LinearMath/btVector3.h>

#include <cstdint>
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
  // What a query reports of a sphere: its place and size, and where its id is kept, read
  // only by a visitor that asks for it (its user is sphere(id()).user, one look further).
  struct Entry {
    float x, y, z, r;
    const Id* at;
    Id id() const { return *at; }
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
  size_t cell_count() const { return _lists.size(); }

  static constexpr Id NONE = ~0u;
  // Visits the entry of every sphere whose bounding box meets the box [lo, hi] (faces
  // included), once each, but the sphere skip. The visitor must not change the grid.
  template <class Visit>
  void query(const btVector3& lo, const btVector3& hi, Visit&& visit, Id skip = NONE) const {
    const LaneBox q(lo, hi);
    // The sphere skipped is left out by its lane where it lies in a cell's front or the
    // large list's, by its id in the blocks beyond.
    const Quad* skip_front = nullptr;
    unsigned skip_lane = 0;
    if (skip != NONE && _spheres[skip].index < WIDTH) {
      skip_front = &front_of(_spheres[skip]);
      skip_lane = 1u << _spheres[skip].index;
    }
    // One bit for each sphere of the four that is met, the skipped one left out.
    auto meets = [&](const Quad& b) {
      // The bounds of each sphere's box, made as a box made in place would be.
      const unsigned met =
          lanes_set((b.x + b.r >= q.lx) & (b.x - b.r <= q.hx) & (b.y + b.r >= q.ly) &
                    (b.y - b.r <= q.hy) & (b.z + b.r >= q.lz) & (b.z - b.r <= q.hz));
      return met & ~(&b == skip_front ? skip_lane : 0u);
    };
    auto look_beyond = [&](const List& list) {
      for (const Block& b : list.more)
        for (unsigned met = meets(b.spheres); met != 0; met &= met - 1) {
          const int lane = __builtin_ctz(met);
          if (b.id[lane] != skip) visit(entry(b.spheres, b.id, lane));
        }
    };
    auto look = [&](const Quad& front, const List& list) {
      for (unsigned met = meets(front); met != 0; met &= met - 1)
        visit(entry(front, list.front_id, __builtin_ctz(met)));
      if (list.count > WIDTH) look_beyond(list);
    };
    if (_large.count != 0) look(_large_front.spheres, _large);
    LaneMask from, to;
    if (!cell_range(lo, hi, from, to)) {
      for (size_t k = 0; k < _lists.size(); ++k) look(_fronts[k].spheres, _lists[k]);
      return;
    }
    // Most boxes (a ball's step among them) lie within two cells a side. Then the eight
    // cells from the least are looked at, whatever the range: a cell beyond it holds no
    // sphere that meets the box. With a fixed count of cells, and the fronts' spheres met
    // gathered before any is visited, few turns are left to guess; a front is one line of
    // the cache, and the rest of its cell is read only for a sphere met or a crowded cell.
    if ((lanes_set((to - from <= 1) & (from + 1 < _size)) & 7u) == 7u) {
      const size_t dy = size_t(_size[2]), dx = size_t(_size[1]) * dy;
      const size_t c = size_t(from[0]) * dx + size_t(from[1]) * dy + size_t(from[2]);
      const size_t cells[8] = {c,      c + 1,      c + dy,      c + dy + 1,
                               c + dx, c + dx + 1, c + dx + dy, c + dx + dy + 1};
      uint32_t met = 0;
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) met |= meets(_fronts[cells[k]].spheres) << (WIDTH * k);
      for (; met != 0; met &= met - 1) {
        const int bit = __builtin_ctz(met);
        const size_t cell = cells[bit / WIDTH];
        visit(entry(_fronts[cell].spheres, _lists[cell].front_id, bit % WIDTH));
      }
#pragma GCC unroll 8
      for (const size_t cell : cells)
        if (_crowded[cell]) look_beyond(_lists[cell]);
      return;
    }
    for (int x = from[0]; x <= to[0]; ++x)
      for (int y = from[1]; y <= to[1]; ++y) {
        const size_t column = size_t(x * _size[1] + y) * size_t(_size[2]);
        for (int z = from[2]; z <= to[2]; ++z)
          look(_fronts[column + size_t(z)].spheres, _lists[column + size_t(z)]);
      }
  }

 private:
  static constexpr uint32_t LARGE = ~0u;
  static constexpr int WIDTH = LANES;
  // Four spheres side by side, so that one test looks at all four. An empty lane is not a
  // number, and meets nothing.
  struct Quad {
    Lanes x, y, z, r;
    void set(int lane, const btVector3& centre, float radius);
    void clear(int lane);
  };
  static Quad empty_quad();
  struct Block {
    Quad spheres;
    Id id[WIDTH];
  };
  static Entry entry(const Quad& q, const Id* ids, int lane) {
    return {q.x[lane], q.y[lane], q.z[lane], q.r[lane], ids + lane};
  }
  // The first four spheres of a cell, on a line of the cache of their own: the fronts of
  // the region lie side by side, so that a look at a cell reads one line for all four.
  struct alignas(64) Front {
    Quad spheres = empty_quad();
  };
  // The rest of a cell: the ids of its front, its count, and its spheres beyond the front.
  struct List {
    Id front_id[WIDTH] = {};
    uint32_t count = 0;
    std::vector<Block> more;
    // Returns the new entry's index.
    uint32_t push(Quad& front, const btVector3& centre, float radius, Id id);
    // Moves the last entry into index; returns its id.
    Id remove(Quad& front, uint32_t index);
    Quad& spheres(Quad& front, uint32_t index) {
      return index < WIDTH ? front : more[index / WIDTH - 1].spheres;
    }
    Id& id(uint32_t index) {
      return index < WIDTH ? front_id[index] : more[index / WIDTH - 1].id[index % WIDTH];
    }
    Id id(uint32_t index) const {
      return index < WIDTH ? front_id[index] : more[index / WIDTH - 1].id[index % WIDTH];
    }
  };
  struct Slot {
    Sphere sphere;
    Lanes corner{};         // its cell's least coordinates, in cells
    uint32_t cell = LARGE;  // its cell's place in the region, or LARGE for the large list
    uint32_t index = 0;     // in that list
  };
  const Quad& front_of(const Slot& s) const {
    return s.cell == LARGE ? _large_front.spheres : _fronts[s.cell].spheres;
  }
  Quad& front_of(const Slot& s) {
    return s.cell == LARGE ? _large_front.spheres : _fronts[s.cell].spheres;
  }
  List& list_of(const Slot& s) {
    return s.cell == LARGE ? _large : _lists[s.cell];
  }
  void note_crowding(const Slot& s) {
    if (s.cell != LARGE) _crowded[s.cell] = _lists[s.cell].count > WIDTH;
  }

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
  // The place in the region of the cell, growing the region to take it in when it is not too
  // large; false when the cell stays outside.
  bool take_in(LaneMask cell, uint32_t& place);
  uint32_t place_of(LaneMask cell) const {
    const LaneMask d = cell - _origin;
    return uint32_t((d[0] * _size[1] + d[1]) * _size[2] + d[2]);
  }
  void place(Id id);
  void unplace(Id id);

  float _cell;
  float _inverse_cell;
  // The largest radius of a sphere in a cell.
  float _reach = 0.0f;
  std::vector<Slot> _spheres;
  std::vector<Id> _free;
  Front _large_front;
  List _large;
  // The region: _size[0] by _size[1] by _size[2] cells from the cell _origin, x slowest.
  LaneMask _origin{};
  LaneMask _size{};
  // Each cell's front, the rest of it, and whether it holds more than its front.
  std::vector<Front> _fronts;
  std::vector<List> _lists;
  std::vector<uint8_t> _crowded;
  size_t _live = 0;
};

}  // namespace engine
