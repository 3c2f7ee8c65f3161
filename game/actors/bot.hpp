#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/character_body_3d.hpp"
#include "game/actors/ball.hpp"
#include "game/arena/room_preset.hpp"

namespace engine {
class Area3D;
class CollisionShape3D;
class Node3D;
class PhysicsBody3D;
}  // namespace engine

namespace game {

class GameState;
class Services;

// A small fleeing bot of the bots level. It wanders about the floor, flees from the player
// and from nearby balls while circling them, keeps away from the edges of the room, and
// dies with a golden flash when the player touches it during play or a ball strikes it.
class Bot : public engine::CharacterBody3D, public BallImpactReceiver {
 public:
  static constexpr double PLAYER_AVOID_RADIUS = 5.0;
  static constexpr double BALL_AVOID_RADIUS = 4.0;
  static constexpr double WALL_AVOID_MARGIN = 2.5;
  static constexpr double WALL_AVOID_WEIGHT = 1.8;
  static constexpr double CIRCLE_WEIGHT = 0.6;
  static constexpr double MIN_WANDER_INTERVAL = 1.5;
  static constexpr double MAX_WANDER_INTERVAL = 4.0;
  static constexpr double SPEED = 2.2;
  static constexpr double FLEE_SPEED_MULTIPLIER = 1.8;
  static constexpr float HALF_HEIGHT = 0.175f;
  static constexpr double SPIN_SPEED = 4.5;
  static constexpr double COLLECT_EFFECT_DURATION = 0.35;

  // Bots lie on the fourth layer, which the balls meet; they slide along the room and
  // each other. The touch zone looks for the player's layer.
  static constexpr uint32_t COLLISION_LAYER = 8;
  static constexpr uint32_t COLLISION_MASK = 1 | 8;
  static constexpr uint32_t TOUCH_MASK = 2;
  // The body: a box around the largest style, clear of the floor so sliding never
  // counts the floor as a contact.
  static constexpr glm::vec3 BODY_SIZE{0.54f, 0.44f, 0.54f};
  static constexpr float BODY_LIFT = 0.11f;
  static constexpr float TOUCH_RADIUS = 0.45f;

  explicit Bot(std::string name = "Bot");

  // (cos angle, 0, sin angle).
  static glm::vec3 wander_direction(double angle);
  // The horizontal unit vector from the threat toward `from`; (1, 0, 0) when they meet.
  static glm::vec3 flee_direction(glm::vec3 from, glm::vec3 threat);
  // Per edge of the rectangle closer than the margin: (margin - d) / margin, inward.
  static glm::vec3 wall_avoidance(glm::vec3 position, const FootprintRect& bounds, double margin);
  // A quarter turn of a unit steering about the vertical axis, by handedness.
  static glm::vec3 circling_tangent(glm::vec3 unit_steering, int handedness);

  struct Steering {
    glm::vec3 vector{0.0f};
    bool threatened = false;
  };
  // The flight from the player and the balls, the wall push and, while threatened, the
  // circling tangent: everything of one step but the wander heading.
  static Steering threat_steering(glm::vec3 position, const glm::vec3* player,
                                  std::span<const glm::vec3> balls, const FootprintRect& bounds,
                                  int handedness);
  // The footprint rectangle of a room scaled by its spawn scale: where bots keep themselves.
  static FootprintRect room_bounds_of(const RoomPreset& room);

  bool on_ball_impact(Ball& ball, const engine::KinematicCollision3D& collision) override;

  glm::vec3 travel_direction() const { return _travel_direction; }
  double wander_timer() const { return _wander_timer; }
  int circle_handedness() const { return _circle_handedness; }
  const FootprintRect& room_bounds() const { return _room_bounds; }
  bool spins() const { return _spins; }
  bool is_dead() const { return _dead; }

  void on_touch_zone_body_entered(engine::PhysicsBody3D* body);

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _physics_process(double delta) override;

 private:
  GameState* _game_state() const;
  void _pick_new_direction();
  void _die();
  void _spawn_collect_effect();

  Services* _services = nullptr;
  engine::Node3D* _visual = nullptr;
  glm::vec3 _travel_direction{1.0f, 0.0f, 0.0f};
  double _wander_timer = 0.0;
  int _circle_handedness = 1;
  FootprintRect _room_bounds{};
  bool _spins = false;
  // Set by the first death: a second strike or touch before the removal counts nothing.
  bool _dead = false;
};

// The bot scene: the body with its collision box "Shape", its "TouchZone" and its "Visual".
std::unique_ptr<Bot> bot_scene();

// Adds `count` bots to `parent`, each at a point drawn uniformly from the bounds of the
// current room, at the height its start gave it.
void spawn_bots(engine::Node& parent, int count);

}  // namespace game
