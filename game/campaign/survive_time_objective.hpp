#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared once the round has lasted the target's seconds.
class SurviveTimeObjective : public LevelObjective {
 public:
  explicit SurviveTimeObjective(double target_value = 0.0) : LevelObjective(target_value, "SurviveTimeObjective") {}
  static constexpr const char* STATUS_FORMAT = "Survive: %.1fs / %.0fs";

 protected:
  void _process(double delta) override;
};

}  // namespace game
