#pragma once
#include <memory>

namespace engine {
class SceneTree;
}

namespace game {

class HUD;

// The HUD with every child it looks for, laid out for the tree's current window size:
// stats at the top left, the round's buttons at the top right, the aiming prompt and
// its buttons at the bottom centre, the touch stick and buttons in the bottom corners,
// announcements, pause and game-over text in the middle, and the three overlays.
std::unique_ptr<HUD> make_hud(engine::SceneTree& tree);

}  // namespace game
