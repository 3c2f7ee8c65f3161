#pragma once
#include "game/campaign/level_objective.hpp"

namespace game {

// Counts the round's near misses and clears at the target. GameState reports near misses
// only while the round is played, so nothing counts after the clear.
class NearMissCountObjective : public LevelObjective {
 public:
  explicit NearMissCountObjective(double target_value = 0.0)
      : LevelObjective(target_value, "NearMissCountObjective") {}
  static constexpr const char* STATUS_FORMAT = "Near misses: %d / %d";
  // The goal as the home screen words it.
  static std::string goal(double target_value);

  int count() const { return _count; }

 protected:
  void _ready() override;

 private:
  void _on_near_miss(double gap);
  std::string _status() const;

  int _count = 0;
};

}  // namespace game
