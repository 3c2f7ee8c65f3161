#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/input/input_event.hpp"

namespace engine {

// Turns SDL's input events into the engine's: keys (auto-repeat as echo), mouse buttons and
// motion, the wheel as a press and release of WHEEL_UP / WHEEL_DOWN, touch fingers as
// ScreenTouch / ScreenDrag with a small index per finger, controller buttons and axes in -1..1.
// The mouse events SDL makes up from touches are dropped: a tap is a touch, never also a click.
class SdlInput {
 public:
  // The events one SDL event gives; none for what is not input. Finger positions come from
  // SDL as fractions of the window and are scaled by window_size.
  std::vector<std::unique_ptr<InputEvent>> translate(const SDL_Event& event, glm::vec2 window_size);

  // Forgets the fingers on the screen (the window lost focus: no release will come).
  void reset_touches() { _fingers.clear(); }

  static float normalise_axis(int16_t value);

 private:
  int finger_index(SDL_FingerID id, bool create);

  std::map<SDL_FingerID, int> _fingers;
  uint32_t _mouse_buttons = 0;
};

}  // namespace engine
