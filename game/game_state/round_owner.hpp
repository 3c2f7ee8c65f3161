#pragma once

namespace game {

// Who plays the round: only the player's own rounds go into the records; the autoplayer's
// still print their hit line, the home screen's backdrop not even that.
enum class RoundOwner { PLAYER, AUTOPLAYER, BACKDROP };

}  // namespace game
