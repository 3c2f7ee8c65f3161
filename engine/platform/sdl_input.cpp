/*
 * Translates SDL events one at a time into lists of engine events. Two things are remembered
 * between calls to translate(): which small index each finger on the screen has, and which mouse
 * buttons are held, for the mask in motion events. A finger gets its index on its press and loses
 * it on its release, so events must be passed in the order SDL gives them.
 */
#include "engine/platform/sdl_input.hpp"

#include <algorithm>

namespace engine {

float SdlInput::normalise_axis(int16_t value) {
  // The negative side reaches one step further than the positive side.
  return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

int SdlInput::finger_index(SDL_FingerID id, bool create) {
  auto it = _fingers.find(id);
  if (it != _fingers.end()) return it->second;
  // Tells translate() to drop a move or release of a finger it does not know, such as one
  // forgotten by reset_touches().
  if (!create) return -1;
  // The lowest index no finger holds, as touch screens number their touches.
  int index = 0;
  // With indices 0 and 2 held, the next finger gets 1.
  while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == index; }))
    ++index;
  _fingers.emplace(id, index);
  return index;
}

std::vector<std::unique_ptr<InputEvent>> SdlInput::translate(const SDL_Event& e, glm::vec2 window_size) {
  std::vector<std::unique_ptr<InputEvent>> out;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.push_back(std::make_unique<InputEventKey>(e.key.keysym.sym, e.type == SDL_KEYDOWN,
                                                    e.key.repeat != 0));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
      MouseButton b = MouseButton::NONE;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: b = MouseButton::LEFT; break;
        case SDL_BUTTON_MIDDLE: b = MouseButton::MIDDLE; break;
        case SDL_BUTTON_RIGHT: b = MouseButton::RIGHT; break;
        // Other buttons give no event and leave _mouse_buttons as it was.
        default: return out;
      }
      // A button of value n has bit n - 1. NONE does not get this far, as the switch has either
      // set a button or returned.
      const uint32_t bit = 1u << (static_cast<int>(b) - 1);
      _mouse_buttons = pressed ? (_mouse_buttons | bit) : (_mouse_buttons & ~bit);
      auto ev = std::make_unique<InputEventMouseButton>(
          b, pressed, glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      // SDL gives the click count on the release too, so only the press is marked. A third quick
      // click is marked as well.
      ev->double_click = pressed && e.button.clicks >= 2;
      out.push_back(std::move(ev));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL reports a flipped wheel with opposite signs; negating them gives up and right as
      // positive again.
      const int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      const int dx = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.x : e.wheel.x;
      const glm::vec2 pos(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
      const auto click = [&](MouseButton b) {
        out.push_back(std::make_unique<InputEventMouseButton>(b, true, pos));
        out.push_back(std::make_unique<InputEventMouseButton>(b, false, pos));
      };
      // One press and release per axis, however far the wheel turned: a dy of 3 is still one
      // WHEEL_UP. A diagonal scroll gives a pair for each axis.
      if (dy > 0) click(MouseButton::WHEEL_UP);
      if (dy < 0) click(MouseButton::WHEEL_DOWN);
      if (dx > 0) click(MouseButton::WHEEL_RIGHT);
      if (dx < 0) click(MouseButton::WHEEL_LEFT);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      auto ev = std::make_unique<InputEventMouseMotion>(
          glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
          glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
      ev->button_mask = _mouse_buttons;
      out.push_back(std::move(ev));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const bool pressed = e.type == SDL_FINGERDOWN;
      // Only a press may take a new index. A release looks its index up before the finger is
      // erased, so it carries the same number as the press and frees it for the next finger.
      const int index = finger_index(e.tfinger.fingerId, pressed);
      if (index < 0) break;
      if (!pressed) _fingers.erase(e.tfinger.fingerId);
      out.push_back(std::make_unique<InputEventScreenTouch>(
          index, pressed, glm::vec2(e.tfinger.x, e.tfinger.y) * window_size));
      break;
    }
    case SDL_FINGERMOTION: {
      const int index = finger_index(e.tfinger.fingerId, false);
      if (index < 0) break;
      out.push_back(std::make_unique<InputEventScreenDrag>(
          index, glm::vec2(e.tfinger.x, e.tfinger.y) * window_size,
          glm::vec2(e.tfinger.dx, e.tfinger.dy) * window_size));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons after the d-pad are dropped. The others are cast as they are, so JoyButton must
      // keep SDL's numbering, and likewise JoyAxis below.
      if (e.cbutton.button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) break;
      out.push_back(std::make_unique<InputEventJoypadButton>(
          static_cast<JoyButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN,
          static_cast<int>(e.cbutton.which)));
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
      out.push_back(std::make_unique<InputEventJoypadMotion>(static_cast<JoyAxis>(e.caxis.axis),
                                                             normalise_axis(e.caxis.value),
                                                             static_cast<int>(e.caxis.which)));
      break;
    default:
      break;
  }
  return out;
}

}  // namespace engine
