#pragma once

namespace game {

// How one difficulty step grows the number of balls.
enum class BallGrowthMode { DOUBLE, ADD_ONE };

// One step of the difficulty ramp.
struct DifficultyTier {
  double duration;  // seconds the ramp waits in this tier before its step
  BallGrowthMode ball_growth;
  double speed_step;  // factor on the speed multiplier
};

}  // namespace game
