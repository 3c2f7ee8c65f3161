#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/names.hpp"

namespace engine {
class Node3D;
}  // namespace engine

namespace game {

// The three looks a bot can take, each built from primitive meshes and plain materials,
// so no asset files are needed. Every visual stands about its container's origin, which
// sits at the bot's origin, Bot::HALF_HEIGHT above the floor.
class BotSkins {
 public:
  static constexpr const char* DEFAULT_NAME = "Coin";
  static inline const std::vector<std::string>& NAMES = BotStyleNames::ALL;

  // A fresh copy: the caller may change it.
  static std::vector<std::string> list_names() { return NAMES; }
  // "Coins", "Creatures", "Robots"; "Bots" for any other name.
  static std::string plural_label(const std::string& style_name);
  // Only the coin spins.
  static bool spins(const std::string& style_name);
  // A new container with the style's meshes and materials of its own; any name other
  // than "Creature" and "Robot" gives the coin.
  static std::unique_ptr<engine::Node3D> build_visual(const std::string& style_name);

 private:
  static std::unique_ptr<engine::Node3D> _build_coin();
  static std::unique_ptr<engine::Node3D> _build_creature();
  static std::unique_ptr<engine::Node3D> _build_robot();
};

}  // namespace game
