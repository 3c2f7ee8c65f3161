#include "game/campaign/door_objective.hpp"

#include "engine/physics/area_3d.hpp"
#include "game/arena/escape_door.hpp"
#include "game/game_state/game_state.hpp"
#include "game/names.hpp"

namespace game {

DoorObjective::DoorObjective(double target_value, EscapeDoor* escape_door,
                             engine::Area3D* exit_trigger)
    : LevelObjective(target_value, "DoorObjective"),
      _escape_door(escape_door),
      _exit_trigger(exit_trigger) {}

EscapeDoor* DoorObjective::escape_door() const {
  return _escape_door.get();
}

void DoorObjective::_ready() {
  if (_exit_trigger)
    _exit_trigger->body_entered.connect(
        *this, [this](engine::PhysicsBody3D* body) { on_exit_body_entered(body); });
}

void DoorObjective::_process(double /*delta*/) {
  const GameState* state = game_state();
  if (!state) return;
  if (!_shattered && state->door_hit_count >= target_value) {
    _shattered = true;
    if (EscapeDoor* door = escape_door()) door->shatter();
  }
  write_status(_shattered ? std::string(OPEN_TEXT)
                          : format_status(STATUS_FORMAT, state->door_hit_count, whole_target()));
}

void DoorObjective::on_exit_body_entered(engine::PhysicsBody3D* body) {
  // The door stands between the player and the trigger until it shatters, so neither
  // the phase nor the door needs a look here.
  if (body && body->is_in_group(GroupNames::PLAYER)) _emit_cleared_once();
}

}  // namespace game
