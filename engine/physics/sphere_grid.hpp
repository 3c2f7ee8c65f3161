#pragma once
// The broad phase of the spheres of a physics world: a uniform grid, hashed, so that the
// spheres near a box are found by looking at a few cells. Internal to the physics sources.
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
  // What a query reports of a sphere (its user is sphere(id).user, one look further).
  struct Entry {
    float x, y, z, r;
    Id id;
  };

  // Each sphere lies in the cell of its centre; one whose radius is more than half a cell,
  // or whose centre is not finite, lies in a list that every query looks through.
  explicit SphereGrid(float cell_size);

  Id insert(const btVector3& centre, float radius, void* user);
  void move(Id id, const btVector3& centre);
  void remove(Id id);
  const Sphere& sphere(Id id) const { return _spheres[id].sphere; }
  size_t size() const { return _live; }
  float cell_size() const { return _cell; }
  // The cells held, some of them perhaps empty.
  size_t cell_count() const { return _cell_count; }

  static constexpr Id NONE = ~0u;
  // Visits the entry of every sphere whose bounding box meets the box [lo, hi] (faces
  // included), once each, but the sphere skip. The visitor must not change the grid.
  template <class Visit>
  void query(const btVector3& lo, const btVector3& hi, Visit&& visit, Id skip = NONE) const {
    const LaneBox q(lo, hi);
    auto look_block = [&](const Block& b) {
      for (unsigned meets =
               lanes_set((b.hx >= q.lx) & (b.lx <= q.hx) & (b.hy >= q.ly) & (b.ly <= q.hy) &
                         (b.hz >= q.lz) & (b.lz <= q.hz));
           meets != 0; meets &= meets - 1) {
        const Id id = b.id[__builtin_ctz(meets)];
        if (id == skip) continue;
        const Sphere& s = _spheres[id].sphere;
        visit(Entry{float(s.centre.x()), float(s.centre.y()), float(s.centre.z()), s.radius, id});
      }
    };
    auto look = [&](const List& list) {
      for (const Block& b : list.blocks) look_block(b);
    };
    look(_large);
    LaneMask from, to;
    if (!cell_range(lo, hi, from, to)) {
      for (const Cell& cell : _table) look(cell.list);
      return;
    }
    for (int x = from[0]; x <= to[0]; ++x)
      for (int y = from[1]; y <= to[1]; ++y) {
        const uint64_t column = field(x) | field(y) << 21;
        for (int z = from[2]; z <= to[2]; ++z)
          if (const Cell* cell = find_cell(column | field(z) << 42)) look(cell->list);
      }
  }

 private:
  static constexpr uint32_t LARGE = ~0u;
  static constexpr int WIDTH = LANES;
  // The bounding boxes of four spheres side by side, so that one test looks at all four.
  // An empty lane's box is not a number, and meets nothing.
  struct Block {
    Lanes lx, ly, lz, hx, hy, hz;
    Id id[WIDTH];
    void set(int lane, const btVector3& centre, float radius);
  };
  // The spheres of a cell.
  struct List {
    std::vector<Block> blocks;
    uint32_t count = 0;
    // Returns the new entry's index.
    uint32_t push(const btVector3& centre, float radius, Id id);
    // Moves the last entry into index; returns its id.
    Id remove(uint32_t index);
    void set(uint32_t index, const btVector3& centre, float radius);
    Block& block(uint32_t index) { return blocks[index / WIDTH]; }
    const Block& block(uint32_t index) const { return blocks[index / WIDTH]; }
  };
  static Block empty_block();
  struct Slot {
    Sphere sphere;
    Lanes corner{};         // its cell's least coordinates, in cells
    uint32_t cell = LARGE;  // its cell's place in the table, or LARGE for the large list
    uint32_t index = 0;     // in that list
  };
  // One place of the table: a cell, or nothing when its key is 0 (no cell has that key).
  struct Cell {
    uint64_t key = 0;
    List list;
  };

  // Cell coordinates take 21 bits each.
  static constexpr int COORD_LIMIT = 1 << 20;
  static uint64_t field(int v) { return uint64_t(uint32_t(v + COORD_LIMIT)) & 0x1FFFFFu; }
  static uint64_t pack(int x, int y, int z) { return field(x) | field(y) << 21 | field(z) << 42; }
  static size_t bucket(uint64_t key, size_t mask) {
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  // The cells that may hold a sphere meeting the box; false when they are too many to
  // look through one by one.
  bool cell_range(const btVector3& lo, const btVector3& hi, LaneMask& from, LaneMask& to) const;
  // The cell coordinates of a sphere that lies in a cell; false for the large list.
  bool cell_of(const btVector3& centre, float radius, LaneMask& cell) const;
  const Cell* find_cell(uint64_t key) const {
    const size_t mask = _table.size() - 1;
    for (size_t b = bucket(key, mask);; b = (b + 1) & mask) {
      const Cell& cell = _table[b];
      if (cell.key == key) return &cell;
      if (cell.key == 0) return nullptr;
    }
  }
  uint32_t cell_for(uint64_t key);
  List& list_of(const Slot& s);
  void place(Id id);
  void unplace(Id id);
  void rehash(size_t table_size);

  float _cell;
  float _inverse_cell;
  // The largest radius of a sphere in a cell.
  float _reach = 0.0f;
  std::vector<Slot> _spheres;
  std::vector<Id> _free;
  List _large;
  // Open addressing, the size a power of two.
  std::vector<Cell> _table;
  size_t _cell_count = 0;
  size_t _empty_cells = 0;
  size_t _live = 0;
};

}  // namespace engine
