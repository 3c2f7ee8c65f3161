#pragma once

namespace engine {

enum class Transition { LINEAR, SINE, QUAD, CUBIC, EXPO, BACK, ELASTIC, BOUNCE };
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

// Eases t in 0..1 along a curve; 0 maps to 0 and 1 to 1.
double ease(Transition trans, Ease ease, double t);

}  // namespace engine
