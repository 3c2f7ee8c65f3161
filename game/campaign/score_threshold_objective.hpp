#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared once the score reaches the target.
class ScoreThresholdObjective : public LevelObjective {
 public:
  explicit ScoreThresholdObjective(double target_value = 0.0) : LevelObjective(target_value, "ScoreThresholdObjective") {}
  static constexpr const char* STATUS_FORMAT = "Score: %.0f / %.0f";
  // The goal as the home screen words it.
  static std::string goal(double target_value);

 protected:
  void _process(double delta) override;
};

}  // namespace game
