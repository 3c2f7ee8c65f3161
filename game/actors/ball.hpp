#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/node_ref.hpp"
#include "engine/physics/character_body_3d.hpp"
#include "engine/physics/kinematic_collision_3d.hpp"
#include "engine/render/color.hpp"

namespace engine {
class CollisionShape3D;
class SceneTree;
class Mesh;
class MeshInstance3D;
class Texture;
}  // namespace engine

namespace game {

class Ball;
class GameState;
class Services;

enum class NearMiss { UNCHANGED, ENTERED, CLEARED };

// The impact protocol: a body that reacts when a ball strikes it.
class BallImpactReceiver {
 public:
  virtual ~BallImpactReceiver() = default;
  // Called in the ball's step, after the ball has reflected. True when the impact was
  // consumed (the receiver has made any sound itself); false lets the ball treat it as a wall.
  virtual bool on_ball_impact(Ball& ball, const engine::KinematicCollision3D& collision) = 0;
};

// A ball flies straight at a constant speed, reflects off whatever it touches, ends the
// round when it touches the player and reports a close pass as a near miss.
class Ball final : public engine::CharacterBody3D {
 public:
  static constexpr double SPEED = 8.0;
  static constexpr double NEAR_MISS_ENTER_GAP = 0.35;
  static constexpr double NEAR_MISS_CLEAR_GAP = 0.8;
  static constexpr float RADIUS = 0.3f;
  // Balls lie on the third layer and meet the room (1), the player (2), other balls (3)
  // and the bots (4).
  static constexpr uint32_t COLLISION_LAYER = 4;
  static constexpr uint32_t COLLISION_MASK = 1 | 2 | 4 | 8;
  static inline const engine::Color DEFAULT_TINT{1.0f, 0.42f, 0.18f, 1.0f};
  // The ball that struck the player glows in its own colour for the rest of the round.
  static constexpr float HIT_GLOW_ENERGY = 2.5f;

  explicit Ball(std::string name = "Ball");

  // Starts a line of the cache that holds what every step reads (see below).
  alignas(64) glm::vec3 travel_velocity{0.0f};

  // Off along direction at the speed of the moment; a zero direction leaves it at rest.
  void launch(glm::vec3 direction);
  void set_tint(const engine::Color& color);
  void apply_skin(std::shared_ptr<engine::Texture> texture);
  bool is_near_player() const { return _near_player; }

  static glm::vec3 compute_bounce(glm::vec3 incoming, glm::vec3 normal);
  static double surface_gap(glm::vec3 ball_center, double ball_radius, glm::vec3 capsule_center,
                            double capsule_half_segment, double capsule_radius);
  static NearMiss near_miss_transition(double gap, bool was_near, double enter_gap,
                                       double clear_gap);
  static double near_miss_enter_gap(double speed, double delta);

 protected:
  void _ready() override;
  void _physics_process(double delta) override;
  void _fetch_fields() const override;

 private:
  void _on_difficulty_increased(double speed_multiplier, int target_ball_count);
  void _handle_contact(const engine::KinematicCollision3D& collision);
  void _glow();
  void _update_near_miss(double delta);
  engine::CollisionShape3D* _find_hurtbox();
  GameState* _game_state();
  // The services outlive every scene, so once found they stay.
  Services* _find_services() { return _services ? _services : _look_up_services(); }
  Services* _look_up_services();
  void _play(const char* category);

  // What every step reads comes first, beside travel_velocity: one line of the cache.
  bool _near_player = false;
  Services* _services = nullptr;
  // Where and when the player was last looked for and not found.
  const engine::SceneTree* _no_player_in = nullptr;
  uint64_t _no_player_since = 0;
  engine::NodeRef<engine::Node> _player;
  // Read only near a player.
  engine::NodeRef<engine::CollisionShape3D> _hurtbox;
  float _radius = RADIUS;

 public:
  // This ball's own visual mesh once it is in the scene (last: no step reads it).
  std::shared_ptr<engine::Mesh> mesh;
};

// The ball scene: the ball body with its collision sphere and its visual "Mesh".
std::unique_ptr<Ball> ball_scene();

}  // namespace game
