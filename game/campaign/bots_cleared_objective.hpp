#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared when the last bot is caught. It says nothing until play begins.
class BotsClearedObjective : public LevelObjective {
 public:
  static constexpr const char* STATUS_FORMAT = "%s remaining: %d / %d";

  explicit BotsClearedObjective(double target_value = 0.0)
      : LevelObjective(target_value, "BotsClearedObjective") {}

 protected:
  void _process(double delta) override;
};

}  // namespace game
