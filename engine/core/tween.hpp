#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/easing.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/task.hpp"

namespace engine {

inline float lerp_value(float a, float b, double t) { return a + (b - a) * static_cast<float>(t); }
inline double lerp_value(double a, double b, double t) { return a + (b - a) * t; }
template <glm::length_t N, glm::qualifier Q>
glm::vec<N, float, Q> lerp_value(const glm::vec<N, float, Q>& a, const glm::vec<N, float, Q>& b, double t) {
  return a + (b - a) * static_cast<float>(t);
}

// One track of a tween. step() consumes time from dt and returns true once done,
// leaving in dt whatever it did not need.
class Tweener {
 public:
  virtual ~Tweener() = default;
  virtual void start() { _elapsed = 0.0; }
  virtual bool step(double& dt) = 0;

 protected:
  double _elapsed = 0.0;
};

template <class T>
class PropertyTweener : public Tweener {
 public:
  PropertyTweener(std::function<T()> get, std::function<void(T)> set, T final, double duration,
                  Transition trans, Ease ease)
      : _get(std::move(get)), _set(std::move(set)), _final(final), _duration(duration),
        _trans(trans), _ease(ease) {}

  PropertyTweener& set_trans(Transition t) { _trans = t; return *this; }
  PropertyTweener& set_ease(Ease e) { _ease = e; return *this; }
  PropertyTweener& set_delay(double d) { _delay = d; return *this; }
  // Starts from this value instead of the one the property has when the track begins.
  PropertyTweener& from(T value) { _from = value; _has_from = true; return *this; }

  void start() override {
    Tweener::start();
    _started = false;
  }

  bool step(double& dt) override {
    _elapsed += dt;
    if (_elapsed < _delay) {
      dt = 0.0;
      return false;
    }
    if (!_started) {
      _started = true;
      _start_value = _has_from ? _from : (_get ? _get() : _final);
    }
    const double t = _elapsed - _delay;
    if (t >= _duration) {
      _set(_final);
      dt = t - _duration;
      return true;
    }
    _set(lerp_value(_start_value, _final, ease(_trans, _ease, t / _duration)));
    dt = 0.0;
    return false;
  }

 private:
  std::function<T()> _get;
  std::function<void(T)> _set;
  T _final;
  T _from{};
  T _start_value{};
  bool _has_from = false;
  bool _started = false;
  double _duration;
  double _delay = 0.0;
  Transition _trans;
  Ease _ease;
};

class IntervalTweener : public Tweener {
 public:
  explicit IntervalTweener(double seconds) : _seconds(seconds) {}
  bool step(double& dt) override;

 private:
  double _seconds;
};

class CallbackTweener : public Tweener {
 public:
  explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}
  CallbackTweener& set_delay(double d) { _delay = d; return *this; }
  bool step(double& dt) override;

 private:
  std::function<void()> _fn;
  double _delay = 0.0;
};

// Property animation made of steps run one after another; the tracks of a step run
// together. A tween belongs to the node that created it: it waits while that node is
// paused and dies with it. Its setters should only touch that node or its children.
class Tween {
 public:
  Tween() : _point(std::make_shared<WaitPoint>()) {}

  template <class T>
  PropertyTweener<T>& tween_property(std::function<T()> get, std::function<void(T)> set, T final,
                                     double duration) {
    return add(std::make_unique<PropertyTweener<T>>(std::move(get), std::move(set), final,
                                                    duration, _trans, _ease));
  }
  template <class T>
  PropertyTweener<T>& tween_method(std::function<void(T)> set, T from, T to, double duration) {
    auto& tw = tween_property<T>({}, std::move(set), to, duration);
    tw.from(from);
    return tw;
  }
  CallbackTweener& tween_callback(std::function<void()> fn) {
    return add(std::make_unique<CallbackTweener>(std::move(fn)));
  }
  IntervalTweener& tween_interval(double seconds) {
    return add(std::make_unique<IntervalTweener>(seconds));
  }

  // Every following track runs alongside the previous one (or all, with set_parallel).
  Tween& set_parallel(bool parallel = true) { _all_parallel = parallel; return *this; }
  Tween& parallel() { _next_parallel = true; return *this; }
  Tween& set_loops(int loops = 0) { _loops = loops; return *this; }  // 0: forever
  Tween& set_trans(Transition t) { _trans = t; return *this; }
  Tween& set_ease(Ease e) { _ease = e; return *this; }

  void kill() { _killed = true; }
  bool is_running() const { return !_killed && !_finished; }
  bool is_finished() const { return _finished; }

  Signal<> finished;
  Signal<int> loop_finished;

  WaitPoint::Awaiter operator co_await() const { return WaitPoint::Awaiter(_point); }

  // Advances by dt; returns false once the tween is finished or killed.
  bool advance(double dt);

 private:
  template <class Tw>
  Tw& add(std::unique_ptr<Tw> tw) {
    Tw& ref = *tw;
    if (_steps.empty() || !(_all_parallel || _next_parallel)) _steps.emplace_back();
    _next_parallel = false;
    _steps.back().push_back(std::move(tw));
    return ref;
  }
  void start_step(size_t index);

  std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
  std::vector<bool> _done;
  size_t _current = 0;
  bool _begun = false;
  bool _all_parallel = false;
  bool _next_parallel = false;
  int _loops = 1;
  int _loops_done = 0;
  bool _killed = false;
  bool _finished = false;
  Transition _trans = Transition::LINEAR;
  Ease _ease = Ease::IN_OUT;
  std::shared_ptr<WaitPoint> _point;
};

}  // namespace engine
