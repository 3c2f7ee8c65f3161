#pragma once
#include <string>

namespace game {

// One campaign level.
struct LevelDefinition {
  std::string id;  // also the key of the level's progress record
  std::string display_name;
  std::string room_shape_name;
  std::string room_size_name;
  std::string difficulty_preset_name;
  std::string objective_type;
  double target_value = 0.0;  // in the objective's own unit
  bool ramp_enabled = true;
};

}  // namespace game
