/*
 * Full screen here takes on the desktop's own resolution, so switching leaves the display mode
 * alone.
 */
#include <SDL2/SDL.h>

#include "engine/platform/window.hpp"

namespace engine {

void Window::set_fullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit.
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::has_touch_screen() {
  return SDL_GetNumTouchDevices() > 0;
}

}  // namespace engine
