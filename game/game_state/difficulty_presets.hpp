#pragma once
#include <array>
#include <span>
#include <string_view>

#include "game/game_state/difficulty_tier.hpp"

namespace game {

// The difficulty tables, tier 1 first; the last tier repeats for the rest of a round.
class DifficultyPresets {
 public:
  static constexpr double ADD_ONE_MAX_DURATION = 10.0;

  static constexpr std::array<DifficultyTier, 3> EASY{{
      {15.0, BallGrowthMode::DOUBLE, 1.15},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.08},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.03},
  }};
  static constexpr std::array<DifficultyTier, 4> MEDIUM{{
      {10.0, BallGrowthMode::DOUBLE, 1.25},
      {10.0, BallGrowthMode::DOUBLE, 1.25},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.15},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.05},
  }};
  static constexpr std::array<DifficultyTier, 5> HARD{{
      {8.0, BallGrowthMode::DOUBLE, 1.3},
      {8.0, BallGrowthMode::DOUBLE, 1.3},
      {8.0, BallGrowthMode::DOUBLE, 1.25},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.15},
      {ADD_ONE_MAX_DURATION, BallGrowthMode::ADD_ONE, 1.1},
  }};

  // "Easy" and "Hard" by exact name; every other name gives MEDIUM.
  static std::span<const DifficultyTier> get_preset(std::string_view preset_name);
};

}  // namespace game
