/*
 * Stores boxes without gaps, so only the last block can be partly filled. Ids stay fixed while
 * boxes change slots: _index leads from id to slot, each slot keeps its id, and set writes both
 * together.
 */
#include "engine/physics/box_list.hpp"

#include <cmath>

#include "engine/core/assert.hpp"

namespace engine {

void BoxList::set(uint32_t index, const btVector3& lo, const btVector3& hi, void* user, Id id) {
  Block& b = _blocks[index / WIDTH];
  const int k = int(index % WIDTH);
  b.lx[k] = float(lo.x());
  b.ly[k] = float(lo.y());
  b.lz[k] = float(lo.z());
  b.hx[k] = float(hi.x());
  b.hy[k] = float(hi.y());
  b.hz[k] = float(hi.z());
  b.user[k] = user;
  b.id[k] = id;
  _index[id] = index;
}

BoxList::Id BoxList::insert(const btVector3& lo, const btVector3& hi, void* user) {
  Id id;
  if (_free.empty()) {
    id = Id(_index.size());
    _index.push_back(0);
  } else {
    // Ids of removed boxes are used again, so a caller must forget an id once it is removed.
    id = _free.back();
    _free.pop_back();
  }
  const uint32_t index = _count++;
  // Every block is full here: with four lanes, the fifth box has index 4 and opens block 1.
  if (index % WIDTH == 0) {
    const Lanes none = Lanes{} + std::nanf("");
    _blocks.push_back({none, none, none, none, none, none, {}, {}});
  }
  set(index, lo, hi, user, id);
  return id;
}

void BoxList::move(Id id, const btVector3& lo, const btVector3& hi) {
  ENGINE_ASSERT(id < _index.size() && _index[id] < _count, "the list moves only a box it holds");
  const uint32_t index = _index[id];
  set(index, lo, hi, _blocks[index / WIDTH].user[index % WIDTH], id);
}

void BoxList::remove(Id id) {
  ENGINE_ASSERT(id < _index.size() && _index[id] < _count, "the list removes only a box it holds");
  // The last box takes the place of the removed one.
  const uint32_t index = _index[id], last = --_count;
  // With six boxes, removing the one in slot 1 copies slot 5 there and updates the moved box's
  // index.
  const Block& from = _blocks[last / WIDTH];
  const int l = int(last % WIDTH);
  set(index, btVector3(from.lx[l], from.ly[l], from.lz[l]),
      btVector3(from.hx[l], from.hy[l], from.hz[l]), from.user[l], from.id[l]);
  if (l == 0) {
    _blocks.pop_back();
  } else {
    Block& b = _blocks[last / WIDTH];
    // Comparisons with NaN are false; without this, query would still find the moved box in its
    // old lane.
    b.lx[l] = b.ly[l] = b.lz[l] = std::nanf("");
  }
  _free.push_back(id);
}

}  // namespace engine
