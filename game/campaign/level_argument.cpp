/*
 * Checks the number first and the lock second, filling either the level id or the error.
 */
#include "game/campaign/level_argument.hpp"

#include <charconv>

#include "game/campaign/level_presets.hpp"

namespace game {

LevelArgument LevelArgument::resolve(std::string_view value,
                                     const std::vector<std::string>& cleared_ids) {
  const std::vector<std::string> ids = LevelPresets::ordered_ids();
  LevelArgument out;
  int number = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  // Parsing stops at the first character that is not a digit, so "3x" reads 3 but ends early and
  // is refused; empty text fails through ec.
  if (ec != std::errc() || end != value.data() + value.size() || number < 1 ||
      number > static_cast<int>(ids.size())) {
    out.error = std::string(PREFIX) + std::string(value) + ": there is no such level (levels 1 to " +
                std::to_string(ids.size()) + ")";
    return out;
  }
  const std::string& id = ids[number - 1];
  if (!LevelPresets::is_unlocked(id, ids, cleared_ids)) {
    // Only the level just before unlocks it.
    const auto level = LevelPresets::get_level(id);
    // The first level is always unlocked, so number is at least 2 here and the index cannot go
    // below zero.
    const auto previous = LevelPresets::get_level(ids[number - 2]);
    out.error = level->display_name + " is locked: clear " + previous->display_name + " to unlock it";
    return out;
  }
  out.level_id = id;
  return out;
}

}  // namespace game
