#pragma once
// The bounding boxes of a few objects side by side, four to a block, so that one pass with
// one test for every four finds the boxes that meet a box. For the short list of a room's
// walls, bodies and triggers it costs far less than walking a tree. Internal to the physics
// sources.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

#include "engine/physics/lanes.hpp"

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
    const LaneBox q(lo, hi);
    for (const Block& b : _blocks)
      for (unsigned meets = lanes_set((b.hx >= q.lx) & (b.lx <= q.hx) & (b.hy >= q.ly) &
                                      (b.ly <= q.hy) & (b.hz >= q.lz) & (b.lz <= q.hz));
           meets != 0; meets &= meets - 1)
        visit(b.user[__builtin_ctz(meets)]);
  }

 private:
  static constexpr int WIDTH = LANES;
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
