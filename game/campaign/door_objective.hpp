#pragma once
#include <memory>

#include "engine/core/node_ref.hpp"
#include "game/campaign/level_objective.hpp"

namespace engine {
class Area3D;
class PhysicsBody3D;
}  // namespace engine

namespace game {

class EscapeDoor;

// Crack the glass door with enough ball hits, then walk out through the exit trigger
// behind it. The door shatters once, on the first frame the count reaches the target.
class DoorObjective : public LevelObjective {
 public:
  static constexpr const char* STATUS_FORMAT = "Door: %d / %d hits";
  static constexpr const char* OPEN_TEXT = "The door is open -- find the exit!";
  static constexpr const char* GOAL = "Crack the glass door, then escape";

  DoorObjective(double target_value, EscapeDoor* escape_door, engine::Area3D* exit_trigger);

  EscapeDoor* escape_door() const;
  bool is_shattered() const { return _shattered; }

  void on_exit_body_entered(engine::PhysicsBody3D* body);

 protected:
  void _ready() override;
  void _process(double delta) override;

 private:
  engine::NodeRef<EscapeDoor> _escape_door;
  engine::Area3D* _exit_trigger;
  bool _shattered = false;
};

}  // namespace game
