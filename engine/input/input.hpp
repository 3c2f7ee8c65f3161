#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/input/input_event.hpp"
#include "engine/input/input_map.hpp"

namespace engine {

enum class MouseMode { VISIBLE, CAPTURED };

// The state of the named actions, fed by the input events of the tree.
class Input {
 public:
  InputMap& map() { return _map; }
  const InputMap& map() const { return _map; }

  // Updates the actions the event concerns (called by the tree for every event).
  void parse_event(const InputEvent& event);

  bool is_action_pressed(std::string_view action) const;
  // True in the frame (or the first physics step) after the press.
  bool is_action_just_pressed(std::string_view action) const;
  bool is_action_just_released(std::string_view action) const;
  float get_action_strength(std::string_view action) const;
  // strength(positive) - strength(negative), in -1..1.
  float get_axis(std::string_view negative, std::string_view positive) const;
  glm::vec2 get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                       std::string_view pos_y) const;

  // Synthetic presses (screen controls) and releases (the watchdog, focus loss).
  void action_press(std::string_view action, float strength = 1.0f);
  void action_release(std::string_view action);
  void release_all();

  MouseMode mouse_mode() const { return _mouse_mode; }
  void set_mouse_mode(MouseMode mode) { _mouse_mode = mode; }
  glm::vec2 mouse_position() const { return _mouse_position; }

  // Whether the device has a touch screen: the system reports one, or a touch came in.
  bool has_touch_screen() const { return _touch_screen_reported || _touch_seen; }
  void set_touch_screen_reported(bool reported) { _touch_screen_reported = reported; }

  // Frame bookkeeping, driven by the tree.
  void set_frame(uint64_t process_frame, uint64_t physics_frame, bool in_physics) {
    _process_frame = process_frame;
    _physics_frame = physics_frame;
    _in_physics = in_physics;
  }

 private:
  struct State {
    bool pressed = false;
    float strength = 0.0f;
    uint64_t pressed_process_frame = UINT64_MAX;
    uint64_t pressed_physics_frame = UINT64_MAX;
    uint64_t released_process_frame = UINT64_MAX;
    uint64_t released_physics_frame = UINT64_MAX;
  };
  void set_state(std::string_view action, bool pressed, float strength);
  const State* state(std::string_view action) const;

  InputMap _map;
  std::unordered_map<std::string, State> _states;
  MouseMode _mouse_mode = MouseMode::VISIBLE;
  glm::vec2 _mouse_position{0.0f};
  bool _touch_screen_reported = false;
  bool _touch_seen = false;
  uint64_t _process_frame = 0;
  uint64_t _physics_frame = 0;
  bool _in_physics = false;
};

}  // namespace engine
