#pragma once
// The bounding boxes of a few objects side by side, four to a block, so that one pass with
// one test for every four finds the boxes that meet a box. For the short list of a room's
// walls, bodies and triggers it costs far less than walking a tree. Internal to the physics
// sources.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace engine {

class BoxList {
 public:
  using Id = uint32_t;

  Id insert(const btVector3& lo, const btVector3& hi, void* user);
  void move(Id id, const btVector3& lo, const btVector3& hi);
  void remove(Id id);
  size_t size() const { return _count; }

  // Visits the user of every box that meets the box [lo, hi] (faces included), once each.
  // The visitor must not change the list.
  template <class Visit>
  void query(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    const Lanes lx = Lanes{} + float(lo.x()), ly = Lanes{} + float(lo.y()),
                lz = Lanes{} + float(lo.z());
    const Lanes hx = Lanes{} + float(hi.x()), hy = Lanes{} + float(hi.y()),
                hz = Lanes{} + float(hi.z());
    for (const Block& b : _blocks) {
      const auto meets = (b.hx >= lx) & (b.lx <= hx) & (b.hy >= ly) & (b.ly <= hy) &
                         (b.hz >= lz) & (b.lz <= hz);
      if (!(meets[0] | meets[1] | meets[2] | meets[3])) continue;
      for (int k = 0; k < WIDTH; ++k)
        if (meets[k]) visit(b.user[k]);
    }
  }

 private:
  static constexpr int WIDTH = 4;
  using Lanes = float __attribute__((vector_size(WIDTH * sizeof(float))));
  // An empty lane's box is not a number, and meets nothing.
  struct Block {
    Lanes lx, ly, lz, hx, hy, hz;
    void* user[WIDTH];
    Id id[WIDTH];
  };
  void set(uint32_t index, const btVector3& lo, const btVector3& hi, void* user, Id id);

  std::vector<Block> _blocks;
  uint32_t _count = 0;
  std::vector<uint32_t> _index;  // of each id, in the blocks
  std::vector<Id> _free;
};

}  // namespace engine
