#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Cleared when the last bot is caught. It says nothing until play begins.
class BotsClearedObjective : public LevelObjective {
 public:
  static constexpr const char* STATUS_FORMAT = "%s remaining: %d / %d";
  // The goal as the home screen words it; bots_label is the bots' style, plural, in lower
  // case ("coins").
  static std::string goal(double target_value, const std::string& bots_label);

  explicit BotsClearedObjective(double target_value = 0.0)
      : LevelObjective(target_value, "BotsClearedObjective") {}

 protected:
  void _process(double delta) override;
};

}  // namespace game
