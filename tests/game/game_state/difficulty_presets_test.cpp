/*
 * Checks which tier table a preset name selects and what limits the tiers keep. Comparing data
 * pointers shows that the shared tables themselves come back, not equal copies.
 */
#include "game/game_state/difficulty_presets.hpp"

#include <gtest/gtest.h>

using game::BallGrowthMode;
using game::DifficultyPresets;

TEST(DifficultyPresets, NamesPickTablesExactly) {
  EXPECT_EQ(DifficultyPresets::get_preset("Easy").data(), DifficultyPresets::EASY.data());
  EXPECT_EQ(DifficultyPresets::get_preset("Hard").data(), DifficultyPresets::HARD.data());
  // Matching is case-sensitive, and whatever matches neither Easy nor Hard gets the Medium table,
  // the empty name included.
  for (const char* other : {"Medium", "easy", "HARD", "", "nonsense"})
    EXPECT_EQ(DifficultyPresets::get_preset(other).data(), DifficultyPresets::MEDIUM.data())
        << other;
  EXPECT_EQ(DifficultyPresets::get_preset("Easy").size(), 3u);
  EXPECT_EQ(DifficultyPresets::get_preset("Medium").size(), 4u);
  EXPECT_EQ(DifficultyPresets::get_preset("Hard").size(), 5u);
}

TEST(DifficultyPresets, AddOneTiersNeverLastLongerThanTheirMaximum) {
  for (const char* name : {"Easy", "Medium", "Hard"}) {
    int add_one = 0;
    for (const auto& tier : DifficultyPresets::get_preset(name)) {
      EXPECT_GT(tier.duration, 0.0) << name;
      EXPECT_GT(tier.speed_step, 1.0) << name;
      if (tier.ball_growth != BallGrowthMode::ADD_ONE) continue;
      ++add_one;
      EXPECT_LE(tier.duration, DifficultyPresets::ADD_ONE_MAX_DURATION) << name;
    }
    // An exact count also proves that the duration limit above was really tested for each preset.
    EXPECT_EQ(add_one, 2) << name;
  }
}
