#pragma once
#include "engine/input/input_map.hpp"

namespace game {

// Fills the input map with every action of the game and its keys, mouse buttons and
// game-controller bindings.
void install_input_bindings(engine::InputMap& map);

}  // namespace game
