#pragma once
#include <memory>

#include "engine/core/signal.hpp"
#include "engine/core/task.hpp"

namespace engine {

// A one-shot timer of the scene tree. It counts in every frame, paused or not.
class SceneTreeTimer {
 public:
  explicit SceneTreeTimer(double seconds) : _time_left(seconds), _point(std::make_shared<WaitPoint>()) {}

  double time_left() const { return _time_left; }
  bool finished() const { return _point->fired(); }
  Signal<> timeout;

  // Advances by dt; returns true when the timer ran out during this call.
  bool advance(double dt) {
    if (finished()) return false;
    _time_left -= dt;
    // Sixty frames of 1/60 s make a second, though their sum falls a hair short of 1.0.
    if (_time_left > 1e-9) return false;
    _time_left = 0.0;
    timeout.emit();
    _point->fire();
    return true;
  }

  WaitPoint::Awaiter operator co_await() const { return WaitPoint::Awaiter(_point); }

 private:
  double _time_left;
  std::shared_ptr<WaitPoint> _point;
};

// What create_timer hands out: keeps the timer alive while a coroutine awaits it.
class TimerRef {
 public:
  explicit TimerRef(std::shared_ptr<SceneTreeTimer> t) : _timer(std::move(t)) {}
  SceneTreeTimer* operator->() const { return _timer.get(); }
  WaitPoint::Awaiter operator co_await() const { return _timer->operator co_await(); }

 private:
  std::shared_ptr<SceneTreeTimer> _timer;
};

}  // namespace engine
