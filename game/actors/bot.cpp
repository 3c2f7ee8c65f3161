/*
 * Steers bots that wander through the room, run from the player and the balls, and die when either
 * touches them. Each physics step gathers the threats' positions, turns them and the walls into
 * one horizontal steering vector, and moves the body along it at wander or flee speed. A ball's
 * impact and the touch zone both lead to the same death, which reports the kill, leaves a flash
 * behind and frees the bot. The steering rules are static functions of plain values; the heading
 * carries over from step to step. The last functions build a bot with its children and scatter
 * several over the room.
 */
#include "game/actors/bot.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/area_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/actors/bot_skins.hpp"
#include "game/arena/room_presets.hpp"
#include "game/names.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr float MIN_STEERING_SQUARED = 0.0001f;
constexpr float COLLECT_EFFECT_RADIUS = 0.15f;
constexpr float COLLECT_EFFECT_END_SCALE = 3.0f;
const engine::Color COLLECT_EFFECT_COLOR{1.0f, 0.9f, 0.4f, 1.0f};
constexpr float COLLECT_EFFECT_ENERGY = 2.0f;

}  // namespace

Bot::Bot(std::string name) : engine::CharacterBody3D(std::move(name)) {
  collision_layer = COLLISION_LAYER;
  collision_mask = COLLISION_MASK;
  // It slides over nothing: its box never reaches the floor.
  floor_snap_length = 0.0f;
  add_to_group(GroupNames::BOTS);
}

// Unit length and level with the floor: angle 0 points along +X, a quarter turn along +Z.
glm::vec3 Bot::wander_direction(double angle) {
  return {static_cast<float>(std::cos(angle)), 0.0f, static_cast<float>(std::sin(angle))};
}

glm::vec3 Bot::flee_direction(glm::vec3 from, glm::vec3 threat) {
  glm::vec3 away = from - threat;
  away.y = 0.0f;
  // A threat straight above or below leaves no horizontal direction to normalize, so +X stands in
  // for it.
  if (glm::dot(away, away) < MIN_STEERING_SQUARED) return {1.0f, 0.0f, 0.0f};
  return glm::normalize(away);
}

// Each wall pushes inward by 0 at the margin, rising to 1 at the wall and beyond 1 outside it.
// With a margin of 2, a bot 0.5 from a wall gets (2 - 0.5) / 2 = 0.75. In a corner two pushes add
// up. The margin must be above zero.
glm::vec3 Bot::wall_avoidance(glm::vec3 position, const FootprintRect& bounds, double margin) {
  glm::vec3 push(0.0f);
  auto edge = [&](double inside_distance, glm::vec3 inward) {
    if (inside_distance < margin) push += inward * static_cast<float>((margin - inside_distance) / margin);
  };
  // The footprint is flat: its y is the world's z.
  const glm::vec2 low = bounds.position, high = bounds.end();
  edge(position.x - low.x, {1.0f, 0.0f, 0.0f});
  edge(high.x - position.x, {-1.0f, 0.0f, 0.0f});
  edge(position.z - low.y, {0.0f, 0.0f, 1.0f});
  edge(high.y - position.z, {0.0f, 0.0f, -1.0f});
  return push;
}

// A quarter turn in the floor plane: (1, 0, 0) becomes (0, 0, -1) for handedness 1 and (0, 0, 1)
// for -1.
glm::vec3 Bot::circling_tangent(glm::vec3 unit_steering, int handedness) {
  return static_cast<float>(handedness) * glm::vec3(unit_steering.z, 0.0f, -unit_steering.x);
}

// Sums the flight from each threat, then the wall push, and last a sideways part taken from that
// sum, so the order matters. Walls alone do not count as a threat, yet their push is returned even
// when threatened is false. A null player adds nothing.
Bot::Steering Bot::threat_steering(glm::vec3 position, const glm::vec3* player,
                                   std::span<const glm::vec3> balls, const FootprintRect& bounds,
                                   int handedness) {
  Steering out;
  // Each threat weighs 1 at the bot, falling linearly to 0 at its radius.
  auto flee = [&](glm::vec3 threat, double radius) {
    const double d = glm::distance(position, threat);
    if (d >= radius) return;
    // At half the radius the weight is 0.5; a threat at the radius or beyond was already left out.
    out.vector += flee_direction(position, threat) * static_cast<float>(1.0 - d / radius);
    out.threatened = true;
  };
  if (player) flee(*player, PLAYER_AVOID_RADIUS);
  for (const glm::vec3& ball : balls) flee(ball, BALL_AVOID_RADIUS);
  out.vector += wall_avoidance(position, bounds, WALL_AVOID_MARGIN) * float(WALL_AVOID_WEIGHT);
  if (out.threatened && glm::dot(out.vector, out.vector) > MIN_STEERING_SQUARED)
    out.vector += circling_tangent(glm::normalize(out.vector), handedness) * float(CIRCLE_WEIGHT);
  return out;
}

FootprintRect Bot::room_bounds_of(const RoomPreset& room) {
  return RoomPresets::footprint_bounds(room.footprint, room.spawn_scale);
}

GameState* Bot::_game_state() const { return _services ? &_services->game_state : nullptr; }

void Bot::_ready() {
  // Comes first, since the room's bounds and the skin below are read through the services; without
  // them the defaults apply.
  _services = tree().find<Services>();
  if (auto* zone = get_node<engine::Area3D>("TouchZone"))
    zone->body_entered.connect(*this,
                               [this](engine::PhysicsBody3D* body) { on_touch_zone_body_entered(body); });
  // All steering has a y of 0, so nothing in it moves the bot off this height.
  position.y = HALF_HEIGHT;
  _circle_handedness = tree().os().randi_range(0, 1) == 0 ? 1 : -1;
  const GameState* state = _game_state();
  _room_bounds = room_bounds_of(state ? state->room_shape : RoomPresets::CLASSIC);
  _pick_new_direction();
  const std::string style = state ? state->bot_skin_name : BotSkins::DEFAULT_NAME;
  _visual = get_node<engine::Node3D>("Visual");
  if (_visual) _visual->add_child(BotSkins::build_visual(style));
  _spins = BotSkins::spins(style);
}

// Direction and timer are renewed together, so each new heading gets a full interval.
void Bot::_pick_new_direction() {
  engine::Os& os = tree().os();
  _travel_direction = wander_direction(os.randf_range(0.0, 2.0 * std::numbers::pi));
  _wander_timer = os.randf_range(MIN_WANDER_INTERVAL, MAX_WANDER_INTERVAL);
}

void Bot::_process(double delta) {
  // Only the coin moves its look, in every phase; the body itself never turns.
  if (_spins && _visual)
    _visual->rotation = glm::angleAxis(static_cast<float>(SPIN_SPEED * delta), glm::vec3(0, 1, 0)) *
                        _visual->rotation;
}

void Bot::_physics_process(double delta) {
  const GameState* state = _game_state();
  if (_dead || (state && state->is_round_over())) return;
  const glm::vec3 here = global_position();
  std::optional<glm::vec3> player;
  if (auto* body = dynamic_cast<engine::Node3D*>(tree().get_first_node_in_group(GroupNames::PLAYER)))
    player = body->global_position();
  std::vector<glm::vec3> balls;
  for (engine::Node* node : tree().get_nodes_in_group(GroupNames::BALLS))
    if (auto* ball = dynamic_cast<engine::Node3D*>(node)) balls.push_back(ball->global_position());

  Steering steering =
      threat_steering(here, player ? &*player : nullptr, balls, _room_bounds, _circle_handedness);
  double speed = SPEED;
  if (steering.threatened) {
    speed *= FLEE_SPEED_MULTIPLIER;
  } else {
    // The wander timer runs only while nothing threatens.
    _wander_timer -= delta;
    // The old heading joins the wall push, so a wandering bot bends away from a wall instead of
    // jumping to a new course.
    if (_wander_timer <= 0.0) _pick_new_direction();
    steering.vector += _travel_direction;
  }
  // When the parts cancel out, the last heading stays, so there is no normalizing of a near-zero
  // vector and the bot keeps moving.
  if (glm::dot(steering.vector, steering.vector) > MIN_STEERING_SQUARED)
    _travel_direction = glm::normalize(steering.vector);
  velocity = _travel_direction * static_cast<float>(speed);
  const bool touched = move_and_slide(delta);
  // A bot that flees keeps to its steering even when it bumps into something; a random turn could
  // send it at the threat.
  if (!steering.threatened && touched) _pick_new_direction();
}

bool Bot::on_ball_impact(Ball& /*ball*/, const engine::KinematicCollision3D& /*collision*/) {
  _die();
  // Tells the ball that the impact is dealt with, so it does not add its wall sound.
  return true;
}

void Bot::on_touch_zone_body_entered(engine::PhysicsBody3D* body) {
  const GameState* state = _game_state();
  // Without a game state, or outside play, the player's touch has no effect; a ball's impact has
  // no such condition.
  if (body && body->is_in_group(GroupNames::PLAYER) && state && state->is_playing()) _die();
}

void Bot::_die() {
  // A ball and the player may both catch the bot before it is freed; the flag makes the kill count
  // once.
  if (_dead) return;
  _dead = true;
  // Out of the way at once: no second ball bounces off a bot that is already caught.
  if (auto* shape = get_node<engine::CollisionShape3D>("Shape")) shape->set_disabled(true);
  if (auto* zone = get_node<engine::Area3D>("TouchZone")) zone->monitoring = false;
  if (_services) {
    _services->game_state.register_bot_kill();
    _services->sound_effects.play_at("bot_kill", *this);
  }
  _spawn_collect_effect();
  queue_free();
}

void Bot::_spawn_collect_effect() {
  if (!parent()) return;
  auto material = std::make_shared<engine::StandardMaterial>();
  material->unshaded = true;
  material->transparency = engine::Transparency::ALPHA;
  material->albedo_color = COLLECT_EFFECT_COLOR;
  material->emission_enabled = true;
  material->emission = COLLECT_EFFECT_COLOR;
  material->emission_energy = COLLECT_EFFECT_ENERGY;
  // A child of the bot's parent (the arena), so it outlives the bot.
  auto* flash = parent()->emplace_child<engine::MeshInstance3D>(
      "CollectEffect", engine::Mesh::sphere(COLLECT_EFFECT_RADIUS));
  flash->material_override = material;
  flash->cast_shadow = false;
  flash->set_global_position(global_position());
  auto tween = flash->create_tween();
  tween->set_parallel();
  // The flash grows from radius 0.15 to 0.45 while the next tween fades it out over the same time.
  tween->tween_method<float>([flash](float s) { flash->scale = glm::vec3(s); }, 1.0f,
                             COLLECT_EFFECT_END_SCALE, COLLECT_EFFECT_DURATION);
  tween->tween_method<float>([material](float a) { material->albedo_color.a = a; }, 1.0f, 0.0f,
                             COLLECT_EFFECT_DURATION);
  // Back to one after another, so the flash is freed only after both tweens have ended.
  tween->set_parallel(false);
  tween->tween_callback([flash] { flash->queue_free(); });
}

std::unique_ptr<Bot> bot_scene() {
  auto bot = std::make_unique<Bot>();
  auto* shape = bot->emplace_child<engine::CollisionShape3D>(
      "Shape", std::make_shared<engine::BoxShape3D>(Bot::BODY_SIZE));
  shape->position.y = Bot::BODY_LIFT;
  auto* zone = bot->emplace_child<engine::Area3D>("TouchZone");
  // With no layer of its own the zone only detects and is not detected through a layer.
  zone->collision_layer = 0;
  zone->collision_mask = Bot::TOUCH_MASK;
  zone->emplace_child<engine::CollisionShape3D>(
      "Shape", std::make_shared<engine::SphereShape3D>(Bot::TOUCH_RADIUS));
  // Stays empty until _ready adds the look that the game state's skin name asks for.
  bot->emplace_child<engine::Node3D>("Visual");
  return bot;
}

void spawn_bots(engine::Node& parent, int count) {
  // The random numbers and the services come from the tree, so a parent outside one gets no bots.
  if (!parent.is_inside_tree()) return;
  engine::SceneTree& tree = parent.tree();
  const Services* services = tree.find<Services>();
  const FootprintRect bounds =
      Bot::room_bounds_of(services ? services->game_state.room_shape : RoomPresets::CLASSIC);
  for (int i = 0; i < count; ++i) {
    auto* bot = static_cast<Bot*>(parent.add_child(bot_scene()));
    glm::vec3 at = bot->global_position();
    at.x = static_cast<float>(tree.os().randf_range(bounds.position.x, bounds.end().x));
    at.z = static_cast<float>(tree.os().randf_range(bounds.position.y, bounds.end().y));
    // Only x and z are drawn at random; the height is put back as it was read.
    bot->set_global_position(at);
  }
}

}  // namespace game
