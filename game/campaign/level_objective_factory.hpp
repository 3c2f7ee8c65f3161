#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/campaign/level_objective.hpp"

namespace engine {
class Area3D;
}  // namespace engine

namespace game {

class EscapeDoor;

// What the door objective watches: the room builder's door and the trigger behind it.
struct DoorWiring {
  EscapeDoor* escape_door = nullptr;
  engine::Area3D* exit_trigger = nullptr;
};

// The objective for a level's objective type, the survive objective for any type it does
// not know. The bots must be out before the bots objective starts; the arena puts them there.
std::unique_ptr<LevelObjective> make_level_objective(std::string_view objective_type,
                                                     double target_value, DoorWiring door = {});
// The level's goal as the home screen words it ("Survive 30 seconds"); bots_label is the bots'
// style, plural, in lower case ("coins"). "Survive" for a type it does not know.
std::string level_objective_goal(std::string_view objective_type, double target_value,
                                 const std::string& bots_label);

}  // namespace game
