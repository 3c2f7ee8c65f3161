#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.hpp"

namespace engine {

// A typed event. Subscribers are called synchronously, in connection order.
// A connection made for an owner ends when that owner is destroyed.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  void connect(const LifetimeOwner& owner, Fn fn) {
    _slots.push_back(Slot{owner.life(), true, std::move(fn)});
  }
  // A connection that lasts as long as the signal itself (service to service).
  void connect(Fn fn) { _slots.push_back(Slot{{}, false, std::move(fn)}); }

  void emit(Args... args) {
    // Slots connected during this emission wait for the next one.
    const size_t count = _slots.size();
    bool any_dead = false;
    for (size_t i = 0; i < count && i < _slots.size(); ++i) {
      if (_slots[i].owned && _slots[i].life.expired()) {
        any_dead = true;
        continue;
      }
      Fn fn = _slots[i].fn;  // a copy: the slot list may grow while it runs
      fn(args...);
    }
    if (any_dead) prune();
  }

  size_t connection_count() {
    prune();
    return _slots.size();
  }
  void disconnect_all() { _slots.clear(); }

 private:
  struct Slot {
    std::weak_ptr<const bool> life;
    bool owned;
    Fn fn;
  };
  void prune() {
    std::erase_if(_slots, [](const Slot& s) { return s.owned && s.life.expired(); });
  }
  std::vector<Slot> _slots;
};

}  // namespace engine
