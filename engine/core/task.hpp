#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A timed sequence written as a C++20 coroutine. It starts when a node adopts it
// (Node::start) or when another task awaits it, and it is destroyed with its owner:
// whatever it was waiting on then forgets it, so it never resumes on a dead node.
class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    bool finished = false;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().finished = true;
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(_handle); }
  bool done() const { return !_handle || _handle.promise().finished; }

  // Runs the task up to its first wait (used by Node::start).
  void begin() {
    if (_handle && !_started) {
      _started = true;
      _handle.resume();
    }
  }

  // Awaiting a task runs it and resumes the awaiter when it has finished.
  auto operator co_await() & noexcept { return Awaiter{this}; }
  auto operator co_await() && noexcept { return Awaiter{this}; }

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : _handle(h) {}
  void reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }

  struct Awaiter {
    Task* task;
    bool await_ready() const noexcept { return task->done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
      task->_handle.promise().continuation = awaiting;
      if (!task->_started) {
        task->_started = true;
        return task->_handle;
      }
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::coroutine_handle<promise_type> _handle;
  bool _started = false;
};

// The shared part of anything a coroutine can wait on: one waiting coroutine at a
// time per waiter slot; the awaiter unregisters itself if its frame is destroyed.
class WaitPoint {
 public:
  struct Awaiter {
    std::shared_ptr<WaitPoint> point;
    std::coroutine_handle<> handle;
    bool await_ready() const noexcept { return point->_fired; }
    void await_suspend(std::coroutine_handle<> h) {
      handle = h;
      point->_waiters.push_back(h);
    }
    void await_resume() noexcept { handle = {}; }
    ~Awaiter() {
      if (handle) std::erase(point->_waiters, handle);
    }
    Awaiter(std::shared_ptr<WaitPoint> p) : point(std::move(p)) {}
    Awaiter(Awaiter&& o) noexcept : point(std::move(o.point)), handle(std::exchange(o.handle, {})) {}
  };

  bool fired() const { return _fired; }
  // Marks the point as reached and resumes everyone waiting on it.
  void fire() {
    _fired = true;
    // One at a time from the live list: a resumed coroutine may destroy another
    // waiter, whose awaiter then takes itself off this list.
    while (!_waiters.empty()) {
      auto h = _waiters.front();
      _waiters.erase(_waiters.begin());
      h.resume();
    }
  }
  // Re-arms the point (a looping tween that finishes again).
  void rearm() { _fired = false; }

 private:
  bool _fired = false;
  std::vector<std::coroutine_handle<>> _waiters;
};

}  // namespace engine
