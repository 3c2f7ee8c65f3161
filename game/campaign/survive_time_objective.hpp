#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared once the round has lasted the target's seconds.
class SurviveTimeObjective : public LevelObjective {
 public:
  explicit SurviveTimeObjective(double target_value = 0.0) : LevelObjective(target_value, "SurviveTimeObjective") {}
  static constexpr const char* STATUS_FORMAT = "Survive: %.1fs / %.0fs";
  // The goal as the home screen words it.
  static std::string goal(double target_value);

 protected:
  void _process(double delta) override;
};

}  // namespace game
