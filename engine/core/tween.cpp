/*
 * Moves a tween through its steps. Time that a finished step does not need passes to the next one
 * within the same advance() call, so a sequence does not gain length at each frame boundary.
 */
#include "engine/core/tween.hpp"

#include <algorithm>

namespace engine {

bool IntervalTweener::step(double& dt) {
  _elapsed += dt;
  // With 0.5 s to wait and 0.48 s elapsed, a dt of 0.05 ends the wait and leaves 0.03.
  if (_elapsed >= _seconds) {
    dt = _elapsed - _seconds;
    return true;
  }
  dt = 0.0;
  return false;
}

bool CallbackTweener::step(double& dt) {
  _elapsed += dt;
  if (_elapsed < _delay) {
    dt = 0.0;
    return false;
  }
  dt = _elapsed - _delay;
  if (_fn) _fn();
  return true;
}

// An index past the last step only sets _current, which advance() reads as the end of a loop.
void Tween::start_step(size_t index) {
  _current = index;
  if (index >= _steps.size()) return;
  _done.assign(_steps[index].size(), false);
  for (auto& tw : _steps[index]) tw->start();
}

bool Tween::advance(double dt) {
  if (_killed || _finished) return false;
  if (!_begun) {
    _begun = true;
    start_step(0);
  }
  // A loop that consumes no time would spin forever: stop for this frame then.
  bool consumed_time_this_cycle = false;
  while (!_killed) {
    if (_current >= _steps.size()) {
      ++_loops_done;
      loop_finished.emit(_loops_done);
      if (_loops != 0 && _loops_done >= _loops) {
        _finished = true;
        finished.emit();
        _point->fire();
        return false;
      }
      start_step(0);
      if (!consumed_time_this_cycle || _steps.empty()) return true;
      consumed_time_this_cycle = false;
    }
    auto& step = _steps[_current];
    double leftover = dt;  // the least time left over by the tracks of this step
    bool all_done = true;
    for (size_t i = 0; i < step.size(); ++i) {
      if (_done[i]) continue;
      double rest = dt;
      if (step[i]->step(rest)) {
        _done[i] = true;
        // The slowest track decides: tracks of 0.2 s and 0.3 s given 0.5 s leave 0.3 and 0.2, so
        // 0.2 goes on.
        leftover = std::min(leftover, rest);
      } else {
        all_done = false;
      }
    }
    if (!all_done) return true;
    if (leftover < dt) consumed_time_this_cycle = true;
    dt = leftover;
    start_step(_current + 1);
  }
  return false;
}

}  // namespace engine
