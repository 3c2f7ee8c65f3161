#pragma once
#include <string>
#include <vector>

namespace game {

// Names that several folders of the game share, each written once.

// The scene groups that nodes are looked up by.
struct GroupNames {
  static constexpr const char* PLAYER = "player";
  static constexpr const char* BALLS = "balls";
  static constexpr const char* BOTS = "bots";
};

// The bots' styles, in the order the settings cycle through them.
struct BotStyleNames {
  static inline const std::vector<std::string> ALL{"Coin", "Creature", "Robot"};
};

}  // namespace game
