#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The user argument "--level=N": campaign level N (1 to 7) opened as if chosen on the home
// screen. A level the player has not unlocked is refused, as it is on the home screen.
struct LevelArgument {
  static constexpr std::string_view PREFIX = "--level=";

  // The level's id, or empty with the one line that tells the player why not.
  std::string level_id;
  std::string error;

  // The value after the prefix, against the ids of the cleared levels.
  static LevelArgument resolve(std::string_view value, const std::vector<std::string>& cleared_ids);
};

}  // namespace game
