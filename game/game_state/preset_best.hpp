#pragma once

namespace game {

// The statistics of one difficulty preset; the two bests may come from different rounds.
struct PresetBest {
  double best_score = 0.0;
  double best_survival_time = 0.0;
  int rounds_played = 0;
};

}  // namespace game
