#pragma once
#include <string>
#include <vector>

namespace engine {

// What the game asks of its window, provided on the tree by the App (absent headless).
// The App applies a change at the end of the frame, and writes back what the player
// switched on the window itself (F11), so both always agree.
struct DisplayState {
  bool fullscreen = false;
  // The names of controllers plugged in while the game runs, for the game to mention; it
  // takes out what it has shown.
  std::vector<std::string> controllers_plugged_in;
};

}  // namespace engine
