/*
 * Moves a ball in a straight line each physics step, reflects it off what it meets and tells the
 * game state about hits on the player and close passes. A contact first turns the velocity; then a
 * player contact ends the step, while other contacts go to the collider or make a sound. Steps
 * without a player contact go on to measure the gap to the player's hurtbox. The vector and gap
 * rules are static functions of plain values, and the game state is reached through services
 * looked up in the tree.
 */
#include "game/actors/ball.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/names.hpp"
#include "game/services.hpp"

namespace game {

namespace {
constexpr float REST_SPEED = 1e-6f;
}

Ball::Ball(std::string name) : engine::CharacterBody3D(std::move(name)) {
  collision_layer = COLLISION_LAYER;
  collision_mask = COLLISION_MASK;
  add_to_group(GroupNames::BALLS);
}

// Needs a normal of unit length, and then keeps the speed. Head on, (8, 0, 0) against normal (-1,
// 0, 0) has a dot product of -8 and becomes (-8, 0, 0).
glm::vec3 Ball::compute_bounce(glm::vec3 incoming, glm::vec3 normal) {
  return incoming - 2.0f * glm::dot(incoming, normal) * normal;
}

// Measures from the ball's centre to the nearest point of the capsule's upright axis, then takes
// off both radii; the result is negative when they overlap. With the axis from y 0.5 to 1.5,
// radius 0.4, and a ball of radius 0.3 straight above at y 3, the gap is 1.5 - 0.4 - 0.3 = 0.8.
double Ball::surface_gap(glm::vec3 ball_center, double ball_radius, glm::vec3 capsule_center,
                         double capsule_half_segment, double capsule_radius) {
  const double low = double(capsule_center.y) - capsule_half_segment;
  const double high = double(capsule_center.y) + capsule_half_segment;
  const double axis_y = std::clamp(double(ball_center.y), low, high);
  const double dx = double(ball_center.x) - capsule_center.x;
  const double dy = double(ball_center.y) - axis_y;
  const double dz = double(ball_center.z) - capsule_center.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) - capsule_radius - ball_radius;
}

// Two thresholds keep a ball that hovers around one distance from being counted again and again:
// between them the state stays as it was. With 0.35 and 0.8, a gap of 0.5 changes nothing either
// way.
NearMiss Ball::near_miss_transition(double gap, bool was_near, double enter_gap, double clear_gap) {
  if (!was_near && gap <= enter_gap) return NearMiss::ENTERED;
  if (was_near && gap > clear_gap) return NearMiss::CLEARED;
  return NearMiss::UNCHANGED;
}

// Gaps are sampled once per step, and the nearest sample can lie half a step from the closest
// point of a straight path. At speed 8 and a step of 1/60 the threshold grows from 0.35 to about
// 0.417.
double Ball::near_miss_enter_gap(double speed, double delta) {
  return NEAR_MISS_ENTER_GAP + speed * delta * 0.5;
}

void Ball::launch(glm::vec3 direction) {
  // Normalizing a zero vector would fill the velocity with NaN.
  if (glm::length(direction) < REST_SPEED) {
    travel_velocity = glm::vec3(0.0f);
    return;
  }
  GameState* state = _game_state();
  const double multiplier = state ? state->speed_multiplier : 1.0;
  travel_velocity = glm::normalize(direction) * float(SPEED * multiplier);
}

void Ball::set_tint(const engine::Color& color) {
  // Does nothing until _ready has given the ball its mesh.
  if (mesh && mesh->material) mesh->material->albedo_color = color;
}

void Ball::apply_skin(std::shared_ptr<engine::Texture> texture) {
  if (mesh && mesh->material) mesh->material->albedo_texture = std::move(texture);
}

void Ball::_ready() {
  if (auto* shape = get_node<engine::CollisionShape3D>("Shape"))
    if (auto* sphere = dynamic_cast<engine::SphereShape3D*>(shape->shape().get()))
      _radius = sphere->radius();
  // A mesh and material of its own, so tint and skin change this ball alone.
  if (auto* visual = get_node<engine::MeshInstance3D>("Mesh"); visual && visual->mesh) {
    mesh = visual->mesh->duplicate();
    mesh->material =
        mesh->material ? mesh->material->duplicate() : std::make_shared<engine::StandardMaterial>();
    visual->mesh = mesh;
  }
  if (GameState* state = _game_state())
    state->difficulty_increased.connect(*this, [this](double speed_multiplier, int target) {
      _on_difficulty_increased(speed_multiplier, target);
    });
}

// Scales from SPEED and not from the current speed, so multipliers do not pile up: 1.2 and then
// 1.5 gives 12, not 14.4. A ball at rest has no direction to scale and stays at rest.
void Ball::_on_difficulty_increased(double speed_multiplier, int) {
  if (glm::length(travel_velocity) < REST_SPEED) return;
  travel_velocity = glm::normalize(travel_velocity) * float(SPEED * speed_multiplier);
}

void Ball::_physics_process(double delta) {
  GameState* state = _game_state();
  if ((state && state->is_round_over()) || glm::length(travel_velocity) < REST_SPEED) return;
  std::optional<engine::KinematicCollision3D> collision =
      move_and_collide(travel_velocity * float(delta));
  // A player who walked into the ball touched it as surely as a ball that flies into them.
  for (const engine::KinematicCollision3D& overlap : get_recovery_contacts())
    if (overlap.collider && overlap.collider->is_in_group(GroupNames::PLAYER)) collision = overlap;
  if (collision) {
    // The bounce comes before any receiver is told, as BallImpactReceiver promises.
    travel_velocity = compute_bounce(travel_velocity, glm::normalize(collision->normal));
    if (collision->collider && collision->collider->is_in_group(GroupNames::PLAYER)) {
      _glow();
      if (state) state->register_hit();
      // Leaving here skips the near-miss check, so the touch itself does not start a pass.
      _near_player = false;
      return;
    }
    _handle_contact(*collision);
  }
  _update_near_miss(delta);
}

void Ball::_fetch_fields() const {
  engine::CharacterBody3D::_fetch_fields();
  engine::prefetch(&travel_velocity);
}

// Takes the tint of the moment; a later set_tint does not change the glow.
void Ball::_glow() {
  if (!mesh || !mesh->material) return;
  engine::StandardMaterial& m = *mesh->material;
  m.emission_enabled = true;
  m.emission = m.albedo_color;
  m.emission_energy = HIT_GLOW_ENERGY;
}

void Ball::_handle_contact(const engine::KinematicCollision3D& collision) {
  // Ball is final: its exact type tells, sooner than a search of the class tree.
  if (collision.collider && typeid(*collision.collider) == typeid(Ball)) {
    _play("ball_hit");
    return;
  }
  // Casts across from the physics body to the interface. A null collider or a body without the
  // interface gives null and sounds like a wall, as does a receiver that returns false.
  auto* receiver = dynamic_cast<BallImpactReceiver*>(collision.collider);
  if (receiver && receiver->on_ball_impact(*this, collision)) return;
  _play("wall_hit");
}

engine::CollisionShape3D* Ball::_find_hurtbox() {
  if (!_player) {
    // Nobody has joined a group since the player was last looked for in vain: still none.
    const engine::SceneTree& here = tree();
    if (_no_player_in == &here && _no_player_since == here.group_joins()) return nullptr;
    _player = here.get_first_node_in_group(GroupNames::PLAYER);
    if (!_player) {
      _no_player_in = &here;
      _no_player_since = here.group_joins();
      return nullptr;
    }
  }
  // The player's "Hurtbox" child, looked up again only once it has gone or moved.
  engine::CollisionShape3D* hurtbox = _hurtbox.get();
  if (!hurtbox || hurtbox->parent() != _player.get() || hurtbox->name() != "Hurtbox") {
    hurtbox = _player->get_node<engine::CollisionShape3D>("Hurtbox");
    _hurtbox = hurtbox;
  }
  return hurtbox;
}

void Ball::_update_near_miss(double delta) {
  engine::CollisionShape3D* hurtbox = _find_hurtbox();
  if (!hurtbox) return;
  const auto* capsule = dynamic_cast<const engine::CapsuleShape3D*>(hurtbox->shape().get());
  if (!capsule) return;
  // The height includes both round ends, so 1.8 with radius 0.4 leaves a half segment of 0.5. The
  // floor of 0 keeps the clamp in surface_gap from getting a low end above its high end.
  const double half_segment = std::max(capsule->height() / 2.0 - capsule->radius(), 0.0);
  const double gap = surface_gap(global_position(), _radius, hurtbox->global_position(),
                                 half_segment, capsule->radius());
  const double enter_gap = near_miss_enter_gap(glm::length(travel_velocity), delta);
  switch (near_miss_transition(gap, _near_player, enter_gap, NEAR_MISS_CLEAR_GAP)) {
    case NearMiss::ENTERED:
      _near_player = true;
      break;
    case NearMiss::CLEARED:
      _near_player = false;
      // Reported as the ball leaves, not as it comes near, so a pass that ends in a hit is not
      // counted.
      if (GameState* state = _game_state()) state->register_near_miss(gap);
      break;
    case NearMiss::UNCHANGED:
      break;
  }
}

// While no services are found, every call searches again; outside a tree there is nothing to
// search.
Services* Ball::_look_up_services() {
  if (is_inside_tree()) _services = tree().find<Services>();
  return _services;
}

GameState* Ball::_game_state() {
  Services* services = _find_services();
  return services ? &services->game_state : nullptr;
}

void Ball::_play(const char* category) {
  // The home screen's backdrop plays in silence, under the menu's own sounds.
  Services* services = _find_services();
  if (services && services->game_state.round_owner != RoundOwner::BACKDROP)
    services->sound_effects.play_at(category, *this);
}

// _ready finds the children by the names "Shape" and "Mesh", so these must match.
std::unique_ptr<Ball> ball_scene() {
  auto ball = std::make_unique<Ball>();
  ball->emplace_child<engine::CollisionShape3D>(
      "Shape", std::make_shared<engine::SphereShape3D>(Ball::RADIUS));
  auto material = std::make_shared<engine::StandardMaterial>();
  material->albedo_color = Ball::DEFAULT_TINT;
  material->roughness = 0.45f;
  ball->emplace_child<engine::MeshInstance3D>(
      "Mesh",
      std::make_shared<engine::Mesh>(engine::Mesh::sphere(Ball::RADIUS)->geometry(), material));
  return ball;
}

}  // namespace game
