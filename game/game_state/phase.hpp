#pragma once

namespace game {

// The phase of a round.
enum class Phase { AIMING, PLAYING, WON, LOST };

}  // namespace game
