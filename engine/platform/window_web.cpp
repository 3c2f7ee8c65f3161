#include <SDL2/SDL.h>
#include <emscripten.h>

#include "engine/platform/window.hpp"

namespace {

// The page asks the browser for full screen itself, for the canvas, so the game simply sees
// its window grow. A browser grants it only within a moment of a key press or a click: a
// request made without one (a saved choice, at load) waits for the player's next one, and one
// refused even then is given up. Until the browser has done what was asked (it answers
// later), the game is told the state it asked for.
// clang-format off
EM_JS(void, page_set_fullscreen, (int on), {
  const page = Module.fullscreen || (Module.fullscreen = {wanted: null, gesture: null});
  const GESTURES = ['keydown', 'mousedown', 'touchend'];
  const forget_gesture = function() {
    if (page.gesture) GESTURES.forEach(function(t) { removeEventListener(t, page.gesture, true); });
    page.gesture = null;
  };
  const settled = function() { page.wanted = null; };
  forget_gesture();
  if (!on) {
    page.wanted = false;
    if (document.fullscreenElement) document.exitFullscreen().then(settled, settled);
    else settled();
    return;
  }
  if (!Module.canvas.requestFullscreen) return;
  page.wanted = true;
  const request = function(in_gesture) {
    Module.canvas.requestFullscreen({navigationUI: 'hide'}).then(settled, function() {
      if (page.wanted !== true) return;
      if (in_gesture) return settled();
      page.gesture = function() {
        forget_gesture();
        if (page.wanted === true) request(true);
      };
      GESTURES.forEach(function(t) { addEventListener(t, page.gesture, true); });
    });
  };
  request(false);
});

EM_JS(int, page_fullscreen, (), {
  const wanted = Module.fullscreen ? Module.fullscreen.wanted : null;
  return wanted === null ? !!document.fullscreenElement : wanted;
});

// SDL learns of a touch screen only from its first touch; the browser knows before.
EM_JS(int, page_reports_touch_screen, (), {
  if (navigator.maxTouchPoints > 0) return 1;
  if (!Module.coarsePointer && typeof matchMedia === 'function')
    Module.coarsePointer = matchMedia('(any-pointer: coarse)');
  return Module.coarsePointer && Module.coarsePointer.matches ? 1 : 0;
});
// clang-format on

}  // namespace

namespace engine {

void Window::set_fullscreen(bool fullscreen) {
  page_set_fullscreen(fullscreen ? 1 : 0);
}

bool Window::fullscreen() const {
  return page_fullscreen() != 0;
}

bool Window::has_touch_screen() {
  return SDL_GetNumTouchDevices() > 0 || page_reports_touch_screen() != 0;
}

}  // namespace engine
