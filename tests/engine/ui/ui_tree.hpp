/*
 * Gives UI tests a working scene tree without a window. Helpers build an input event, pass it
 * through the tree as the game would, and return its handled flag; draw records what the UI
 * paints. Tests add controls under one scene root, send events, then inspect the controls or the
 * recorded commands.
 */
#pragma once
// A scene tree with a UI and the navigation actions, plus helpers to feed it pointer events.
#include <SDL_keycode.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/recording_canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace ui_test {

struct UiTree {
  engine::SceneTree tree;
  // Takes the tree in its initialiser, so it must be declared after it; it is also destroyed
  // first.
  engine::UiSystem ui{tree};

  // Each action is added before a key is bound to it. The scene is set here because scene() and
  // add() dereference it unchecked.
  UiTree() {
    auto& map = tree.input().map();
    for (const char* a : {"ui_accept", "ui_up", "ui_down", "ui_left", "ui_right"})
      map.add_action(a);
    map.bind("ui_accept", engine::KeyBinding{SDLK_RETURN});
    map.bind("ui_up", engine::KeyBinding{SDLK_UP});
    map.bind("ui_down", engine::KeyBinding{SDLK_DOWN});
    map.bind("ui_left", engine::KeyBinding{SDLK_LEFT});
    map.bind("ui_right", engine::KeyBinding{SDLK_RIGHT});
    tree.set_current_scene(std::make_unique<engine::Node>("Scene"));
  }

  engine::Node& scene() { return *tree.current_scene(); }

  template <class T, class... A>
  T* add(A&&... args) {
    return scene().emplace_child<T>(std::forward<A>(args)...);
  }

  // Returns whether the event came back handled.
  bool send(engine::InputEvent& e) {
    // The event is passed by reference, so whoever handles it marks this very object.
    tree.input_event(e);
    return e.handled;
  }
  bool mouse(engine::MouseButton b, bool pressed, glm::vec2 at) {
    engine::InputEventMouseButton e(b, pressed, at);
    return send(e);
  }
  // Both events are sent before the results are combined; joining the calls with && would skip the
  // release after an unhandled press and leave the button down.
  bool click(glm::vec2 at) {
    const bool down = mouse(engine::MouseButton::LEFT, true, at);
    const bool up = mouse(engine::MouseButton::LEFT, false, at);
    return down && up;
  }
  bool motion(glm::vec2 at, glm::vec2 rel = {0, 0}, uint32_t mask = 0) {
    engine::InputEventMouseMotion e(at, rel);
    e.button_mask = mask;
    return send(e);
  }
  bool touch(int index, bool pressed, glm::vec2 at) {
    engine::InputEventScreenTouch e(index, pressed, at);
    return send(e);
  }
  bool drag(int index, glm::vec2 at, glm::vec2 rel) {
    engine::InputEventScreenDrag e(index, at, rel);
    return send(e);
  }
  bool key(engine::KeyCode k, bool pressed, bool echo = false) {
    engine::InputEventKey e(k, pressed, echo);
    return send(e);
  }
  // Unlike click, one handled half is enough, but the release is still sent whatever the press
  // returned.
  bool tap_key(engine::KeyCode k) {
    const bool a = key(k, true);
    const bool b = key(k, false);
    return a || b;
  }
  // A new canvas for each call keeps commands of earlier draws out of the result.
  engine::RecordingCanvas draw() {
    engine::RecordingCanvas canvas;
    ui.draw(canvas);
    return canvas;
  }
};

}  // namespace ui_test
