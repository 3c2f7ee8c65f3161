#pragma once

namespace game {

// How the player sees the room: from the eyes with the model hidden, or from behind on a
// zoomable arm with the model shown.
enum class ViewMode { FIRST_PERSON, THIRD_PERSON };

}  // namespace game
