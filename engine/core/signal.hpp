#pragma once
#include <algorithm>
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

  void connect(const LifetimeOwner& owner, Fn fn) { add(Slot{owner.life(), true, std::move(fn)}); }
  // A connection that lasts as long as the signal itself (service to service).
  void connect(Fn fn) { add(Slot{{}, false, std::move(fn)}); }

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // The holder of a signal may die in one of its slots: the emissions under way stop there.
  ~Signal() {
    for (Emission* e = _emissions; e; e = e->outer) e->signal_gone = true;
  }

  void emit(Args... args) {
    // Slots connected during this emission wait for the next one.
    const size_t count = _slots.size();
    bool any_dead = false;
    Emission emission{_emissions};
    _emissions = &emission;
    for (size_t i = 0; i < count && i < _slots.size(); ++i) {
      if (_slots[i].owned && _slots[i].life.expired()) {
        any_dead = true;
        continue;
      }
      Fn fn = _slots[i].fn;  // a copy: the slot list may grow while it runs
      fn(args...);
      if (emission.signal_gone) return;
    }
    _emissions = emission.outer;
    if (any_dead) prune();
  }

  // The connections whose owners are alive.
  size_t connection_count() const {
    return static_cast<size_t>(std::count_if(
        _slots.begin(), _slots.end(), [](const Slot& s) { return !s.owned || !s.life.expired(); }));
  }
  // Connections held, dead ones not yet dropped included: at most about twice the live ones.
  size_t slot_count() const { return _slots.size(); }
  void disconnect_all() { _slots.clear(); }

 private:
  struct Slot {
    std::weak_ptr<const bool> life;
    bool owned;
    Fn fn;
  };
  // A signal that never fires still drops the connections of dead owners: whenever the list
  // has doubled since the last sweep, so a connect costs amortised constant time.
  void add(Slot slot) {
    if (_slots.size() >= _sweep_at) {
      prune();
      _sweep_at = std::max(MIN_SWEEP, 2 * _slots.size());
    }
    _slots.push_back(std::move(slot));
  }
  // Never while an emission walks the list: its indices must stay put.
  void prune() {
    if (_emissions) return;
    std::erase_if(_slots, [](const Slot& s) { return s.owned && s.life.expired(); });
  }

  struct Emission {
    Emission* outer;
    bool signal_gone = false;
  };

  static constexpr size_t MIN_SWEEP = 8;
  std::vector<Slot> _slots;
  size_t _sweep_at = MIN_SWEEP;
  Emission* _emissions = nullptr;
};

}  // namespace engine
