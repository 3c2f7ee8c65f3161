#pragma once
// The broad phase of the spheres of a physics world: a uniform grid, hashed, so that the
// spheres near a box are found by looking at a few cells. Internal to the physics sources.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace engine {

class SphereGrid {
 public:
  using Id = uint32_t;
  struct Sphere {
    btVector3 centre;
    float radius;
    void* user;
  };
  // A sphere as its cell keeps it, so that looking through a cell reads one array.
  struct Entry {
    float x, y, z, r;
    Id id;
    void* user;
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
  size_t cell_count() const { return _cells.size(); }

  // Visits the entry of every sphere whose bounding box meets the box [lo, hi] (faces
  // included), once each. The visitor must not change the grid.
  template <class Visit>
  void query(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    const float lx = float(lo.x()), ly = float(lo.y()), lz = float(lo.z());
    const float hx = float(hi.x()), hy = float(hi.y()), hz = float(hi.z());
    auto look = [&](const std::vector<Entry>& entries) {
      // One test of all six sides: most entries miss, and a branch per side mispredicts.
      for (const Entry& e : entries)
        if ((e.x + e.r >= lx) & (e.x - e.r <= hx) & (e.y + e.r >= ly) & (e.y - e.r <= hy) &
            (e.z + e.r >= lz) & (e.z - e.r <= hz))
          visit(e);
    };
    look(_large);
    int from[3], to[3];
    if (!cell_range(lo, hi, from, to)) {
      for (const Cell& cell : _cells) look(cell.entries);
      return;
    }
    for (int x = from[0]; x <= to[0]; ++x)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int z = from[2]; z <= to[2]; ++z)
          if (const int32_t cell = find_cell(pack(x, y, z)); cell >= 0)
            look(_cells[size_t(cell)].entries);
  }

 private:
  static constexpr uint32_t LARGE = ~0u;
  struct Slot {
    Sphere sphere;
    uint64_t key = 0;       // of its cell
    uint32_t cell = LARGE;  // the index of its cell, or LARGE for the large list
    uint32_t index = 0;     // in that cell's entries or the large list
  };
  struct Cell {
    uint64_t key;
    std::vector<Entry> entries;
  };

  static uint64_t pack(int x, int y, int z);
  // The cells that may hold a sphere meeting the box; false when they are too many to
  // look through one by one.
  bool cell_range(const btVector3& lo, const btVector3& hi, int from[3], int to[3]) const;
  bool cell_of(const btVector3& centre, float radius, uint64_t& key) const;
  int32_t find_cell(uint64_t key) const;
  uint32_t cell_for(uint64_t key);
  std::vector<Entry>& list_of(const Slot& s);
  void place(Id id);
  void unplace(Id id);
  void rehash(size_t table_size);

  float _cell;
  float _inverse_cell;
  // The largest radius of a sphere in a cell.
  float _reach = 0.0f;
  std::vector<Slot> _spheres;
  std::vector<Id> _free;
  std::vector<Entry> _large;
  std::vector<Cell> _cells;
  // Open addressing: cell index + 1, 0 for an empty entry; the size is a power of two.
  std::vector<uint32_t> _table;
  size_t _empty_cells = 0;
  size_t _live = 0;
};

}  // namespace engine
