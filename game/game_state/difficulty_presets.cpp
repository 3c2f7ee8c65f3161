/*
 * Picks a difficulty table by name and returns a view of it, not a copy.
 */
#include "game/game_state/difficulty_presets.hpp"

namespace game {

std::span<const DifficultyTier> DifficultyPresets::get_preset(std::string_view preset_name) {
  if (preset_name == "Easy") return EASY;
  if (preset_name == "Hard") return HARD;
  return MEDIUM;
}

}  // namespace game
