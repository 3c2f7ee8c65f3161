/*
 * Plays a round by turning the arena's state into held and tapped input actions, one physics step
 * at a time, according to the round's phase. While aiming it picks one throw direction, steers the
 * look stick until the view has settled on it, then sends a press of the throw binding. While
 * playing it feeds body, balls, room and goal through the forecast to the planner every few steps,
 * and keeps replaying the latest choice in between. The arena and services looked up on ready are
 * needed first; without them, or without a player, a step does nothing. Actions stay held from
 * step to step, so phase changes and leaving the tree have to let go of them.
 */
#include "game/autoplay/autoplayer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/physics/area_3d.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/bot.hpp"
#include "game/actors/camera_relative_movement_mode.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/motion_math.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/escape_door.hpp"
#include "game/arena/room_builder.hpp"
#include "game/autoplay/round_goal.hpp"
#include "game/autoplay/throw_aim.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/names.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// Every action the autoplayer ever holds, let go of when it stops.
constexpr std::array HELD_ACTIONS{"move_left",  "move_right", "move_forward", "move_back",
                                  "sprint",     "dodge_jump", "dodge_duck",   "look_left",
                                  "look_right", "look_up",    "look_down",    "restart"};

// Drops the height: the result's y is the world's z, as in all the planner's floor vectors.
glm::vec2 flat(glm::vec3 p) {
  return {p.x, p.z};
}

// Brings an angle into -pi up to but not including pi. fmod keeps the sign of its input, hence the
// extra turn for negatives. For example 3.5 becomes 6.642, then 0.358 after fmod, and comes out as
// -2.783.
float wrap_angle(float a) {
  constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
  a = std::fmod(a + std::numbers::pi_v<float>, TURN);
  if (a < 0.0f) a += TURN;
  return a - std::numbers::pi_v<float>;
}

}  // namespace

Autoplayer::Autoplayer(std::string name) : engine::Node(std::move(name)) {}

Autoplayer::~Autoplayer() = default;

glm::vec2 Autoplayer::movement_input(glm::vec2 direction, float camera_yaw) {
  // Turning by the negative yaw undoes the camera's own turn. With the camera a quarter turn left
  // (yaw pi/2), the world direction (-1, 0) becomes (0, -1), which is plain forward.
  const glm::vec3 input = glm::angleAxis(-camera_yaw, glm::vec3(0.0f, 1.0f, 0.0f)) *
                          glm::vec3(direction.x, 0.0f, direction.y);
  return {input.x, input.z};
}

glm::vec2 Autoplayer::look_input(float yaw_error, float pitch_error, float yaw_speed,
                                 float pitch_speed, double delta) {
  // Each error is divided by what full tilt turns in one step, so a small error is closed in a
  // single step and a large one saturates at full tilt. At 3 radians a second and a 1/60 s step
  // full tilt turns 0.05, so a yaw error of 0.01 gives -0.2. A speed near zero gives no tilt
  // instead of a division by zero.
  const float dt = static_cast<float>(delta);
  // Tilting right turns the view right (the yaw falls); tilting down looks down.
  const float right = std::abs(yaw_speed) > 1e-4f ? -yaw_error / (yaw_speed * dt) : 0.0f;
  const float down = std::abs(pitch_speed) > 1e-4f ? -pitch_error / (pitch_speed * dt) : 0.0f;
  return {std::clamp(right, -1.0f, 1.0f), std::clamp(down, -1.0f, 1.0f)};
}

void Autoplayer::_ready() {
  // Null when the parent is not an arena, which leaves every physics step idle.
  _arena = dynamic_cast<Arena*>(parent());
  _services = tree().find<Services>();
}

void Autoplayer::_exit_tree() {
  // The input belongs to the tree, not to this node, so an action still held here would stay
  // pressed after the node has gone.
  _release_all();
}

void Autoplayer::_hold(std::string_view action, float strength) {
  engine::Input& input = tree().input();
  // Called every step, so a changed strength replaces the one before. At zero a release is sent
  // only if the action is down.
  if (strength > 0.0f) {
    input.action_press(action, strength);
  } else if (input.is_action_pressed(action)) {
    input.action_release(action);
  }
}

// With a toggle option, a change of mind costs two steps: the first presses and flips `on`, the
// second releases. The release is tested before the comparison, so a wish that changes in mid-tap
// waits for the step after it.
void Autoplayer::_switch(std::string_view action, bool wanted, bool toggled, bool& on) {
  if (!toggled) {
    _hold(action, wanted ? 1.0f : 0.0f);
  } else if (tree().input().is_action_pressed(action)) {
    _hold(action, 0.0f);  // the second half of a tap
  } else if (wanted != on) {
    _hold(action, 1.0f);
    on = wanted;
  }
}

void Autoplayer::_release_all() {
  // The input is reached through the tree, so outside it there is nothing to release.
  if (!is_inside_tree()) return;
  for (const char* action : HELD_ACTIONS) _hold(action, 0.0f);
}

RoomBounds Autoplayer::_room_bounds() const {
  const RoomPreset& room = _services->game_state.room_shape;
  // -1 means that no wall is open. A wall counts as open only once its door is shattered; until
  // then balls and body are planned as if it were solid.
  int open_edge = -1;
  if (const RoomBuilder* builder = _arena->room_builder()) {
    const EscapeDoor* door = builder->escape_door();
    if (door && door->is_shattered() && builder->door_edge())
      open_edge = builder->door_edge()->index;
  }
  return RoomBounds(room.footprint, static_cast<float>(room.height), RoomBuilder::WALL_THICKNESS,
                    open_edge);
}

void Autoplayer::_physics_process(double delta) {
  if (!_arena || !_services || !_arena->player()) return;
  const GameState& state = _services->game_state;
  // Any step outside the lost phase restarts the wait, so the delay counts from the latest loss.
  if (state.phase != Phase::LOST) _lost_for = 0.0;
  switch (state.phase) {
    case Phase::AIMING:
      if (CameraRig* rig = _arena->player()->camera_rig()) _aim_and_throw(*rig, delta);
      break;
    case Phase::PLAYING:
      // The aiming phase may have ended with the stick still tilted, and nothing in the dodging
      // below touches the look actions.
      for (const char* look : {"look_left", "look_right", "look_up", "look_down"})
        _hold(look, 0.0f);
      _dodge();
      break;
    case Phase::LOST:
      // This also lets go of a "restart" pressed in the step before, so each step past the delay
      // makes a new press.
      _release_all();
      _lost_for += delta;
      // Pressed for one step: the arena reloads at once.
      if (restart_after_loss && _lost_for >= RESTART_DELAY) _hold("restart", 1.0f);
      break;
    case Phase::WON:
      _release_all();
      break;
  }
}

void Autoplayer::_aim_and_throw(CameraRig& rig, double delta) {
  const Player& player = *_arena->player();
  // Chosen on the first aiming step and then kept, so the target does not shift while the view is
  // turning toward it.
  if (!_aim) {
    const RoomBuilder* builder = _arena->room_builder();
    const BallSpawner* spawner = builder ? builder->ball_spawner() : nullptr;
    const glm::vec3 ring =
        spawner ? spawner->global_position()
                : player.global_position() + glm::vec3(0.0f, Arena::THROW_SPAWN_HEIGHT, 0.0f);
    const GameState& state = _services->game_state;
    const auto level =
        state.campaign_mode ? LevelPresets::get_level(state.selected_level_id) : std::nullopt;
    const bool door_level = level && level->objective_type == "door";
    // Only a campaign level with the "door" objective and a known door edge names a wall to aim
    // for; in every other case -1 is passed.
    const int door_wall =
        door_level && builder && builder->door_edge() ? builder->door_edge()->index : -1;
    _aim =
        ThrowAim::choose(ring, Ball::RADIUS, player.global_position(), _room_bounds(), door_wall);
  }
  const glm::vec3 d = *_aim;
  // Where the view is bound once the look gathered for this step is applied.
  const glm::vec2 pending = rig.pending_look_delta();
  // The pending look is subtracted because a positive look lowers yaw and pitch. Leaving it out
  // would correct the same error twice and swing past the target.
  const float yaw_now = yaw_of(rig.global_rotation()) - pending.x;
  const float pitch_now = glm::radians(rig.pitch_deg()) - pending.y;
  // The view looks along -z at yaw zero, hence both minus signs: a target toward -x gives pi/2.
  // Wrapping picks the short way round, so going from 3.1 to -3.1 is a turn of 0.083 and not of
  // -6.2.
  const float yaw_error = wrap_angle(std::atan2(-d.x, -d.z) - yaw_now);
  // The sine of the pitch is d.y only for a direction of unit length. The clamp keeps a rounding
  // error just above 1 from making asin return NaN.
  const float pitch_error = std::asin(std::clamp(d.y, -1.0f, 1.0f)) - pitch_now;
  // The stick's pitch goes through the player's vertical options, as a player's does.
  const GameOptions& options = _services->settings.options;
  const float pitch_speed =
      rig.stick_pitch_speed * options.vertical_sensitivity * (options.invert_look ? -1.0f : 1.0f);
  const glm::vec2 stick =
      look_input(yaw_error, pitch_error, rig.stick_yaw_speed, pitch_speed, delta);
  // Each signed axis is split over two opposed actions; the side that gets zero is released, so
  // both are never held together.
  _hold("look_right", std::max(stick.x, 0.0f));
  _hold("look_left", std::max(-stick.x, 0.0f));
  _hold("look_down", std::max(stick.y, 0.0f));
  _hold("look_up", std::max(-stick.y, 0.0f));
  // A view that cannot tilt throws at whatever pitch it has.
  const bool on_target = std::abs(yaw_error) < AIM_TOLERANCE &&
                         (std::abs(pitch_error) < AIM_TOLERANCE || std::abs(pitch_speed) < 1e-4f);
  // One step off target starts the count again, so a view merely sweeping across the target does
  // not throw.
  _aimed_steps = on_target ? _aimed_steps + 1 : 0;
  if (_aimed_steps < AIM_SETTLE_STEPS) return;
  // Starting over means that, if the phase is still aiming, another press follows only after a
  // full settling time.
  _aimed_steps = 0;
  _press_throw();
}

void Autoplayer::_press_throw() {
  // The throw is taken from a press, not a held action: a pad button's or a key's press
  // and release, whichever the player's bindings give it (a click would be the pointer's).
  const std::vector<engine::Binding>* bindings = tree().input().map().bindings("throw");
  // With no bindings for the action no throw is sent, and the aiming simply goes on.
  if (!bindings) return;
  const auto deliver = [this](auto press, auto release) {
    tree().input_event(press);
    tree().input_event(release);
  };
  // The first pad button wins over any key, and only one binding is used, so a throw is not
  // pressed twice.
  for (const engine::Binding& b : *bindings)
    if (const auto* pad = std::get_if<engine::JoyButtonBinding>(&b))
      return deliver(engine::InputEventJoypadButton(pad->button, true),
                     engine::InputEventJoypadButton(pad->button, false));
  for (const engine::Binding& b : *bindings)
    if (const auto* key = std::get_if<engine::KeyBinding>(&b))
      return deliver(engine::InputEventKey(key->key, true), engine::InputEventKey(key->key, false));
}

void Autoplayer::_dodge() {
  const Player& player = *_arena->player();
  // The count starts at zero, so the first dodging step plans at once; after that every second
  // step does, and the steps between reuse _choice.
  if (--_steps_to_plan <= 0) {
    _steps_to_plan = DECISION_STEPS;
    DodgePlanner::Body body;
    body.position = player.global_position();
    body.vertical_velocity = player.velocity.y;
    body.on_floor = player.is_on_floor();
    body.duck_amount = player.duck_amount();
    if (const auto* mode = dynamic_cast<const CameraRelativeMovementMode*>(player.movement_mode()))
      body.kept_direction = mode->smoothed_direction();

    // The list is refilled rather than rebuilt. The cast below relies on the group holding nothing
    // but balls, and balls about to be deleted are left out so they are not dodged.
    _balls.clear();
    for (engine::Node* n : tree().get_nodes_in_group(GroupNames::BALLS)) {
      const auto* ball = static_cast<const Ball*>(n);
      if (!ball->is_queued_for_deletion())
        _balls.push_back({ball->global_position(), ball->travel_velocity});
    }
    // The forecast and the planner get the same bounds, so balls and body meet the same walls,
    // with the same one open. Twelve stretches of 0.075 s look 0.9 s ahead.
    const RoomBounds room = _room_bounds();
    _forecast.predict(_balls, Ball::RADIUS, room, FORECAST_SAMPLES, FORECAST_INTERVAL);

    const GameState& state = _services->game_state;
    // Whatever the arena does not have, such as a ring, door or exit, stays at the round's
    // default.
    RoundGoal::Round round;
    if (state.campaign_mode)
      if (const auto level = LevelPresets::get_level(state.selected_level_id))
        round.objective_type = level->objective_type;
    const RoomBuilder* builder = _arena->room_builder();
    if (builder) {
      round.room_center = builder->room_center();
      if (const BallSpawner* spawner = builder->ball_spawner())
        round.ring = flat(spawner->global_position());
      if (const EscapeDoor* door = builder->escape_door()) {
        round.door = flat(door->global_position());
        round.door_open = door->is_shattered();
      }
      if (const engine::Area3D* exit = builder->escape_exit_trigger())
        round.exit = flat(exit->global_position());
    }
    std::vector<RoundGoal::Bot> bots;
    for (engine::Node* n : tree().get_nodes_in_group(GroupNames::BOTS)) {
      const auto* bot = static_cast<const Bot*>(n);
      if (!bot->is_queued_for_deletion())
        bots.push_back({flat(bot->global_position()), flat(bot->velocity)});
    }
    const DodgePlanner::Goal goal = RoundGoal::for_round(round, flat(body.position), bots,
                                                         room.wall_distance(round.room_center));
    _choice = _planner.choose(body, _forecast, room, goal);
    // Held against something it cannot walk over: hop, as a player would.
    const float speed = glm::length(flat(player.velocity));
    // This runs once per plan, so it adds the steps a plan lasts: ten slow plans in a row reach
    // the limit of 20. Standing by choice, being in the air or getting up speed clears the count.
    _stuck_steps = _choice.direction != glm::vec2(0.0f) && speed < STUCK_SPEED && body.on_floor
                       ? _stuck_steps + DECISION_STEPS
                       : 0;
    if (_stuck_steps >= STUCK_STEPS) {
      _choice.jump = true;
      _stuck_steps = 0;
    }
    // False for this one step when a jump is wanted: the end of the function then presses the
    // action and sets it to true, so the next step releases it.
    _jump_held = !_choice.jump;
  }

  const CameraRig* rig = player.camera_rig();
  // The yaw is read on every step, not only when planning, so the body keeps its world direction
  // if the camera turns during a plan.
  const glm::vec2 move =
      movement_input(_choice.direction, rig ? yaw_of(rig->global_rotation()) : 0.0f);
  _hold("move_right", std::max(move.x, 0.0f));
  _hold("move_left", std::max(-move.x, 0.0f));
  _hold("move_back", std::max(move.y, 0.0f));
  _hold("move_forward", std::max(-move.y, 0.0f));
  const GameOptions& options = _services->settings.options;
  _switch("sprint", _choice.sprint, options.toggle_sprint, _sprint_on);
  _switch("dodge_duck", _choice.duck, options.toggle_duck, _duck_on);
  // A tap: pressed in the step the plan was made, let go in the next.
  _hold("dodge_jump", _jump_held ? 0.0f : 1.0f);
  _jump_held = true;
}

}  // namespace game
