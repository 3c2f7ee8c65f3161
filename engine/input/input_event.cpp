/*
 * Relates a single event to an action through InputMap::match, so events follow the same bindings
 * and dead zones as the polled state in Input.
 */
#include "engine/input/input_event.hpp"

#include "engine/input/input_map.hpp"

namespace engine {

bool InputEvent::is_action(std::string_view action, const InputMap& map) const {
  return map.match(*this, action).has_value();
}

bool InputEvent::is_action_pressed(std::string_view action, const InputMap& map, bool allow_echo) const {
  if (is_echo() && !allow_echo) return false;
  auto m = map.match(*this, action);
  return m && m->pressed;
}

bool InputEvent::is_action_released(std::string_view action, const InputMap& map) const {
  auto m = map.match(*this, action);
  // No match is not a release; an axis below its dead zone is.
  return m && !m->pressed;
}

}  // namespace engine
