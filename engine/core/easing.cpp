/*
 * Maps progress onto a curve. Each shape is written once, as an ease-in; ease-out is the same
 * curve turned about its centre, and the mixed modes join two half-size curves at t = 0.5. The
 * clamp in ease() lets the shapes count on 0..1.
 */
#include "engine/core/easing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double BACK_OVERSHOOT = 1.70158;

double ease_in(Transition trans, double t) {
  switch (trans) {
    case Transition::LINEAR: return t;
    case Transition::SINE: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case Transition::QUAD: return t * t;
    case Transition::CUBIC: return t * t * t;
    // The power alone gives about 0.001 at t = 0, so the start needs its own case.
    case Transition::EXPO: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    // Dips below 0 on the way: about -0.09 at t = 0.5.
    case Transition::BACK: return t * t * ((BACK_OVERSHOOT + 1.0) * t - BACK_OVERSHOOT);
    case Transition::ELASTIC: {
      if (t <= 0.0 || t >= 1.0) return t;
      return -std::pow(2.0, 10.0 * (t - 1.0)) *
             std::sin((t - 1.075) * (2.0 * std::numbers::pi) / 0.3);
    }
    case Transition::BOUNCE: {
      // The parabolas describe the ease-out bounce, so time and result are both reversed: t = 0
      // gives u = 1, r = 1 and returns 0.
      double u = 1.0 - t, r;
      if (u < 1.0 / 2.75) r = 7.5625 * u * u;
      else if (u < 2.0 / 2.75) { u -= 1.5 / 2.75; r = 7.5625 * u * u + 0.75; }
      else if (u < 2.5 / 2.75) { u -= 2.25 / 2.75; r = 7.5625 * u * u + 0.9375; }
      else { u -= 2.625 / 2.75; r = 7.5625 * u * u + 0.984375; }
      return 1.0 - r;
    }
  }
  return t;
}

double ease_out(Transition trans, double t) { return 1.0 - ease_in(trans, 1.0 - t); }

}  // namespace

double ease(Transition trans, Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::IN: return ease_in(trans, t);
    case Ease::OUT: return ease_out(trans, t);
    case Ease::IN_OUT:
      return t < 0.5 ? 0.5 * ease_in(trans, 2.0 * t) : 0.5 + 0.5 * ease_out(trans, 2.0 * t - 1.0);
    case Ease::OUT_IN:
      return t < 0.5 ? 0.5 * ease_out(trans, 2.0 * t) : 0.5 + 0.5 * ease_in(trans, 2.0 * t - 1.0);
  }
  return t;
}

}  // namespace engine
