#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared once the ramp's ball count reaches the target; that happens at the step itself.
class SimultaneousBallCountObjective : public LevelObjective {
 public:
  explicit SimultaneousBallCountObjective(double target_value = 0.0) : LevelObjective(target_value, "SimultaneousBallCountObjective") {}
  static constexpr const char* STATUS_FORMAT = "Balls: %d / %d";
  // The goal as the home screen words it.
  static std::string goal(double target_value);

 protected:
  void _process(double delta) override;
};

}  // namespace game
