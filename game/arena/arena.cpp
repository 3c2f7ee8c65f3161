/*
 * Runs one round in a room: it builds the room, stands the player at its centre, gets the first
 * ball moving by a throw or by itself, and adds balls as the difficulty rises. Setup happens in a
 * fixed order when the node becomes ready, because the player's place, the ball's place and the
 * level objective all depend on a built room. After that the round is driven by signals from the
 * game state and the HUD, and by the throw action. Difficulty steps are queued and played one by
 * one as coroutine waves from the ring, or dropped in at once when there is no ring. The count of
 * spawned balls is shared by every way of adding balls, so each tops up to a target instead of
 * adding a fixed number.
 */
#include "game/arena/arena.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/physics/spring_arm_3d.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/ball.hpp"
#include "game/actors/bot.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/movement_mode.hpp"
#include "game/actors/player.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/campaign/level_objective.hpp"
#include "game/campaign/level_objective_factory.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/services.hpp"
#include "game/skins/ball_skins.hpp"
#include "game/ui/hud.hpp"

namespace game {

Arena::Arena(std::string name) : Node3D(std::move(name)) {}

Arena::~Arena() = default;

// Scales the camera with the room: a room whose half extent equals CLASSIC_HALF_EXTENT gives its
// camera_far_multiplier alone, and one twice as wide gives double that. _apply_room hands the
// result to the player as its room scale.
double Arena::camera_scale(const RoomPreset& room) {
  return room.characteristic_half_extent / CLASSIC_HALF_EXTENT * room.camera_far_multiplier;
}

// Each generation moves the hue on by GENERATION_HUE_STEP, and fmod drops the whole turns, so a
// product of 1.2 becomes hue 0.2. Saturation and value stay fixed, so generations differ by hue
// alone.
engine::Color Arena::generation_color(int generation) {
  const double hue = std::fmod(generation * GENERATION_HUE_STEP, 1.0);
  return engine::color_from_hsv(static_cast<float>(hue), GENERATION_SATURATION, GENERATION_VALUE,
                                1.0f);
}

// Turns a horizontal angle and a pitch, both in radians, into a unit vector. Angle 0 with pitch 0
// gives (1, 0, 0), and angle pi/2 gives (0, 0, 1), so the angle runs from +X towards +Z. The
// cos(pitch) factor shortens the horizontal part as the ball tilts up or down, which keeps the
// length at 1.
glm::vec3 Arena::wave_launch_direction(double angle, double pitch) {
  return glm::vec3(std::cos(angle) * std::cos(pitch), std::sin(pitch),
                   std::sin(angle) * std::cos(pitch));
}

// Reads the wanted ball count from the user arguments that start with BALLS_ARG. Without such an
// argument the result is 0, which asks for no extra balls. With several valid ones the last wins,
// but a single bad one makes the whole result 0.
int Arena::start_ball_count(const std::vector<std::string>& user_args) {
  const std::string_view key = BALLS_ARG;
  int count = 0;
  for (const std::string& arg : user_args) {
    if (!arg.starts_with(key)) continue;
    const char* first = arg.data() + key.size();
    const char* last = arg.data() + arg.size();
    // from_chars stops at the first character that is not part of the number, so end must reach
    // last: "12" passes and "12x" is refused. An empty value, zero, a negative number and a count
    // above MAX_START_BALLS are refused too.
    const auto [end, ec] = std::from_chars(first, last, count);
    if (ec != std::errc() || end != last || first == last || count < 1 || count > MAX_START_BALLS)
      return 0;
  }
  return count;
}

// Dereferences _services without a check, so callers must run only after _ready has found it. The
// engine callbacks that may run without it test _services first.
GameState& Arena::_state() const { return _services->game_state; }

// Asked of the room builder at each use instead of being kept, so callers get the ring of the room
// as it stands now. Null when there is no room builder, and callers then take their path without a
// ring.
BallSpawner* Arena::_spawner() const {
  return _room_builder ? _room_builder->ball_spawner() : nullptr;
}

bool Arena::_is_aiming() const {
  return aim_and_throw_enabled && _state().phase == Phase::AIMING;
}

bool Arena::_plays_level() const {
  // The backdrop plays endless whatever was chosen last.
  return _state().campaign_mode && round_owner != RoundOwner::BACKDROP;
}

bool Arena::_overlay_open() const { return _hud && _hud->is_overlay_open(); }

// Tells whether a press lands on the HUD's touch controls, so that steering with them does not
// throw the ball. Only mouse button and screen touch events carry a position to test here; other
// events, such as a key press, count as not over them.
bool Arena::_over_touch_controls(const engine::InputEvent& event) const {
  if (!_hud) return false;
  // A captured pointer's click is the view's, wherever the hidden pointer may be.
  if (const auto* press = event.as<engine::InputEventMouseButton>())
    return tree().input().mouse_mode() != engine::MouseMode::CAPTURED &&
           _hud->is_point_over_touch_controls(press->position);
  if (const auto* touch = event.as<engine::InputEventScreenTouch>())
    return _hud->is_point_over_touch_controls(touch->position);
  return false;
}

// Without Services the arena stays inert: nothing is built or connected, and the other callbacks
// return early. "Ball" and "Player" are fetched as required nodes, while the room builder and the
// HUD may be missing and are checked for null where they are used.
void Arena::_ready() {
  _services = tree().find<Services>();
  if (!_services) return;
  _ball = get_required_node<Ball>("Ball");
  _player = get_required_node<Player>("Player");
  _room_builder = get_node<RoomBuilder>("RoomBuilder");
  _hud = get_node<HUD>("HUD");
  // Only direct children are tried, and the loop stops at the first camera found, so a camera
  // deeper in the tree, such as one inside the player's rig, is not taken for the overview.
  for (size_t i = 0; i < child_count() && !_overview_camera; ++i)
    _overview_camera = dynamic_cast<engine::Camera3D*>(child(i));

  // The room comes first: the player stands at its centre, facing its spawner.
  _apply_room();
  // Must precede the overview camera's aim and a launch of the ball, since both read the player's
  // position.
  _place_player_for_round();
  _face_overview_camera();
  if (_state().music_enabled) {
    _services->music_player.play_theme();
  } else {
    _services->music_player.stop_theme();
  }
  // The round owner is written after the reset, so it holds whatever the reset does to it. The
  // signals are connected after it as well, so the new round begins listening from a fresh state.
  _state().reset();
  _state().round_owner = round_owner;
  _state().difficulty_increased.connect(*this, [this](double speed, int target) {
    _on_difficulty_increased(speed, target);
  });
  _state().near_miss.connect(*this, [this](double gap) { _on_near_miss(gap); });
  // After the reset, which would undo what the objective sets up.
  if (_plays_level()) _start_level_objective();
  _wire_hud();

  if (aim_and_throw_enabled) {
    // The phase has to be set first: _place_aiming_ball does nothing unless the arena is aiming.
    _state().phase = Phase::AIMING;
    _place_aiming_ball();
    if (tree().os().has_user_arg("--autostart")) _throw_first_ball(_camera_forward());
  } else if (_ball) {
    // Without aiming, the ball starts from where it stands and heads for the player, and the start
    // balls join it at once.
    _launch_ball(*_ball);
    _fill_start_balls();
  }
}

void Arena::_exit_tree() {
  // Outside an arena whatever is registered is the player's own doing.
  if (_services) _state().round_owner = RoundOwner::PLAYER;
}

void Arena::_process(double /*delta*/) {
  if (!_services) return;
  // The backdrop's round is not the player's to restart: its screen would reload.
  if (_state().is_game_over() && round_owner != RoundOwner::BACKDROP &&
      tree().input().is_action_just_pressed("restart"))
    tree().reload_current_scene();
}

// Throws on the "throw" action, and only while aiming. Once _throw_first_ball has moved the phase
// to PLAYING, the same action passes through here without effect.
void Arena::_unhandled_input(engine::InputEvent& event) {
  if (!_services || !_is_aiming()) return;
  // A click on an open overlay belongs to it; the on-screen controls steer, never throw.
  if (_overlay_open() || _over_touch_controls(event)) return;
  // The click that grabs the pointer for looking does not also throw. The rig sits
  // deeper in the tree and has already seen this event.
  CameraRig* rig = _player ? _player->camera_rig() : nullptr;
  if (rig && rig->consume_just_engaged_capture()) return;
  if (event.is_action_pressed("throw", tree().input().map())) _throw_first_ball(_camera_forward());
}

// Builds the room from the game state, so a change must be recorded there before this is called.
// The ring and the door come from the build, so placing the player, placing the ball and starting
// the level objective must follow it.
void Arena::_apply_room() {
  if (!_room_builder) return;
  GameState& state = _state();
  bool want_door = false;
  // A door is asked for only when the level being played has the "door" objective; endless play,
  // the backdrop and an unknown level id get a room without one.
  if (_plays_level()) {
    const auto level = LevelPresets::get_level(state.selected_level_id);
    want_door = level && level->objective_type == "door";
  }
  _room_builder->build(state.room_shape, want_door);
  _room_builder->apply_room_skin(state.room_skin_name);
  if (_player) _player->set_room_scale(static_cast<float>(camera_scale(state.room_shape)));
}

void Arena::_place_player_for_round() {
  BallSpawner* spawner = _spawner();
  if (!spawner || !_player) return;
  // The centre is a point on the floor plan: its y is the world's z. A centre of (2, 5) puts the
  // player at x = 2, z = 5.
  const glm::vec2 center = _room_builder->room_center();
  _player->set_global_position({center.x, PLAYER_START_HEIGHT, center.y});
  CameraRig* rig = _player->camera_rig();
  if (!rig) return;
  // Only the yaw is kept: the player faces the ring horizontally, and the arm keeps
  // whatever vertical look angle it has.
  rig->look_at(spawner->global_position());
  rig->set_rotation_euler({0.0f, rig->rotation_euler().y, 0.0f});
}

void Arena::_face_overview_camera() {
  if (_overview_camera && _player) _overview_camera->look_at(_player->global_position());
}

// Rests the ball at the ring while the player aims and dresses it in the chosen skin. Outside the
// aiming phase it does nothing, so callers may use it after each room or skin change without
// disturbing a ball in flight.
void Arena::_place_aiming_ball() {
  BallSpawner* spawner = _spawner();
  if (!_is_aiming() || !spawner || !_ball) return;
  _ball->set_global_position(spawner->global_position());
  _apply_ball_skin(*_ball);
}

void Arena::_apply_ball_skin(Ball& ball) const {
  auto* resources = tree().find<engine::Resources>();
  ball.apply_skin(resources ? BallSkins::get_texture(*resources, _state().ball_skin_name)
                            : nullptr);
}

// The direction of a throw. Without a rig or its camera it falls back to -Z, so a throw still has
// a direction.
glm::vec3 Arena::_camera_forward() const {
  CameraRig* rig = _player ? _player->camera_rig() : nullptr;
  if (!rig || !rig->camera()) return {0.0f, 0.0f, -1.0f};
  return rig->camera()->view_direction();
}

// Starts play: the ball leaves the ring, or a point in front of the player when there is no ring,
// along the given direction. The skin is applied again because _place_aiming_ball skips it when
// there is no ring.
void Arena::_throw_first_ball(glm::vec3 forward) {
  if (!_ball) return;
  _apply_ball_skin(*_ball);
  if (BallSpawner* spawner = _spawner()) {
    _ball->set_global_position(spawner->global_position());
  } else if (_player) {
    _ball->set_global_position(_player->global_position() +
                               glm::vec3(0.0f, THROW_SPAWN_HEIGHT, 0.0f) +
                               forward * THROW_SPAWN_OFFSET);
  }
  _ball->launch(forward);
  _fill_start_balls();
  // Ends the aiming phase, which is what keeps a second click or throw button press from launching
  // the ball again.
  _state().phase = Phase::PLAYING;
  _speak("round_start");
  _sound("throw", *_ball);
}

void Arena::_on_near_miss(double /*gap*/) { _speak("near_miss"); }

// The home screen's backdrop plays in silence, under the menu's own sounds.
void Arena::_speak(const char* category) {
  if (round_owner != RoundOwner::BACKDROP) _services->voice_over.play(category);
}

void Arena::_sound(const char* category, const engine::Node3D& source) {
  if (round_owner != RoundOwner::BACKDROP) _services->sound_effects.play_at(category, source);
}

// Sends the ball towards the player along the floor. The height difference is dropped: from (3, 5,
// 0) to a player at (0, 1, 0) the direction is (-3, 0, 0).
void Arena::_launch_ball(Ball& target_ball) {
  if (!_player) return;
  glm::vec3 direction = _player->global_position() - target_ball.global_position();
  direction.y = 0.0f;
  target_ball.launch(direction);
}

// Sets up the chosen level's objective. An unknown level id gives an empty type, a target of 0 and
// a ramp that stays on. The room must already be built, because the door and its exit trigger are
// taken from the room builder here.
void Arena::_start_level_objective() {
  GameState& state = _state();
  const auto level = LevelPresets::get_level(state.selected_level_id);
  state.ramp_enabled = level ? level->ramp_enabled : true;
  const std::string type = level ? level->objective_type : std::string();
  const double target = level ? level->target_value : 0.0;
  DoorWiring door;
  if (_room_builder) door = {_room_builder->escape_door(), _room_builder->escape_exit_trigger()};
  if (type == "bots") {
    // Every bot is out and counted before the objective first looks.
    const int count = static_cast<int>(target);
    _spawn_bots(count);
    state.bots_remaining = count;
  }
  _level_objective =
      static_cast<LevelObjective*>(add_child(make_level_objective(type, target, door)));
  // The HUD comes after the objective, so the status line it shows is this frame's, as
  // its stats line is.
  if (_hud) move_child(_hud, child_count() - 1);
  _level_objective->cleared.connect(*this, [this] { _on_level_objective_cleared(); });
}

void Arena::_spawn_bots(int count) { spawn_bots(*this, count); }

void Arena::_on_level_objective_cleared() { _state().register_level_cleared(); }

// Connects the HUD's requests to the handlers below and hands its touch controls to the player.
// The requests are connected before the player is checked, so they work without one; the controls
// need a player, and the joystick and sprint button also need a movement mode.
void Arena::_wire_hud() {
  if (!_hud) return;
  _hud->view_toggle_requested.connect(*this, [this] { on_view_toggle_requested(); });
  _hud->room_shape_change_requested.connect(
      *this, [this](std::string name) { on_room_shape_change_requested(name); });
  _hud->room_size_change_requested.connect(
      *this, [this](std::string name) { on_room_size_change_requested(name); });
  _hud->character_skin_change_requested.connect(
      *this, [this](std::string name) { on_character_skin_change_requested(name); });
  _hud->room_skin_change_requested.connect(
      *this, [this](std::string name) { on_room_skin_change_requested(name); });
  _hud->ball_skin_change_requested.connect(
      *this, [this](std::string name) { on_ball_skin_change_requested(name); });
  _hud->throw_requested.connect(*this, [this] { on_throw_requested(); });
  if (!_player) return;
  if (MovementMode* mode = _player->movement_mode()) {
    mode->touch_joystick = _hud->touch_joystick;
    mode->sprint_button = _hud->sprint_button;
  }
  _player->jump_button = _hud->jump_button;
  _player->duck_button = _hud->duck_button;
}

void Arena::on_view_toggle_requested() {
  if (_player) _player->cycle_view();
}

// The order matters: the state is what _apply_room reads, the player is placed by the new room's
// centre and ring, and the waiting ball goes to that new ring.
void Arena::on_room_shape_change_requested(const std::string& preset_name) {
  _state().set_room_shape(preset_name);
  _apply_room();
  _place_player_for_round();
  _place_aiming_ball();
}

void Arena::on_room_size_change_requested(const std::string& size_name) {
  _state().set_room_size(size_name);
  _apply_room();
  _place_player_for_round();
  _place_aiming_ball();
}

void Arena::on_character_skin_change_requested(const std::string& character_name) {
  _state().set_character_skin(character_name);
  _player->reload_character_skin();
}

// Repaints the room without rebuilding it, so the player, the ring and the balls stay where they
// are. Without a room builder the choice is not recorded either.
void Arena::on_room_skin_change_requested(const std::string& skin_name) {
  if (!_room_builder) return;
  _state().set_room_skin(skin_name);
  _room_builder->apply_room_skin(skin_name);
}

// Placing the ball again also applies the new skin. Once the round is under way this changes
// nothing in flight, but balls added later read the new name from the state.
void Arena::on_ball_skin_change_requested(const std::string& /*skin_name*/) {
  // The settings panel has already recorded the name in the game state.
  _place_aiming_ball();
}

void Arena::on_throw_requested() {
  if (_is_aiming() && !_overlay_open()) _throw_first_ball(_camera_forward());
}

// Each difficulty step opens a new generation, and the wave number shown is one higher: generation
// 1 is wave 2. With a ring the step is queued, and a runner is started only if none is active.
// Without one the balls drop in at once until the target is met: with 1 spawned and a target of 4,
// three are added.
void Arena::_on_difficulty_increased(double /*speed_multiplier*/, int target_ball_count) {
  const int generation = ++_current_generation;
  _state().wave_number = generation + 1;
  if (_spawner()) {
    _wave_queue.push_back(generation);
    if (!_wave_in_progress) start(_run_waves());
    return;
  }
  while (_spawned_ball_count < target_ball_count) {
    _spawn_fallback_ball(generation);
    ++_spawned_ball_count;
  }
}

// Plays the queued waves in order, one at a time, so two countdowns never share the ring. The
// queue is tested again after each wave, so steps that arrive meanwhile are picked up by the same
// runner. The flag falls only when the queue is empty, and the next step then starts a new runner.
engine::Task Arena::_run_waves() {
  _wave_in_progress = true;
  while (!_wave_queue.empty()) {
    const int generation = _wave_queue.front();
    _wave_queue.pop_front();
    co_await _run_wave(generation);
  }
  _wave_in_progress = false;
}

// One wave from warning to rest: countdown at the ring, firing, then the balls, all of one
// generation. The co_awaits hold back the balls until the ring's warning and fire effects are
// over.
engine::Task Arena::_run_wave(int generation) {
  BallSpawner* spawner = _spawner();
  if (!spawner) co_return;
  const int wave_number = generation + 1;
  // The overlay's announcements run on their own; the wave never waits for them.
  if (_hud) _hud->start(_hud->show_wave_countdown(wave_number, WAVE_COUNTDOWN_SECONDS));
  _sound(SoundEffects::RING_WARNING, *spawner);
  co_await spawner->play_warning(WAVE_COUNTDOWN_SECONDS);
  co_await spawner->play_fire();
  _sound("throw", *spawner);
  const glm::vec3 facing = spawner->facing();
  // Measured from +X towards +Z, the same convention wave_launch_direction uses, so adding a
  // random spread to it turns the launch around the ring's facing.
  const double base_angle = std::atan2(facing.z, facing.x);
  // Counted now, at firing time: a step that came during the countdown is fired too.
  const int needed = _state().target_ball_count - _spawned_ball_count;
  // If the target rises from 2 to 4 during the countdown with 1 ball spawned, this wave fires 3.
  // The wave queued for the second step then finds nothing needed and shows its warning and banner
  // without firing, unless the target has risen again.
  for (int i = 0; i < needed; ++i) {
    _spawn_wave_ball(generation, spawner->global_position(), base_angle);
    ++_spawned_ball_count;
  }
  if (_hud) {
    _hud->start(_hud->show_wave_banner(wave_number, _state().target_ball_count,
                                       _state().speed_multiplier));
  }
  spawner->go_dormant();
}

// Takes the tint from the palette of the player's colour vision setting, wrapping round when
// generations outnumber tints: with 4 tints, generation 5 gets the first again. Generations below
// 1 and an empty palette use the computed hue instead.
engine::Color Arena::_generation_tint(int generation) const {
  const ColourVision vision =
      _services ? _services->settings.options.colour_vision : ColourVision::DEFAULT;
  const std::vector<engine::Color>& tints = ColourPalette::of(vision).generation_tints;
  if (tints.empty() || generation < 1) return generation_color(generation);
  return tints[static_cast<size_t>(generation - 1) % tints.size()];
}

// Adds a tinted and skinned ball as a child of the arena, which the tree then owns. It is neither
// placed nor launched here; each caller does both, and also keeps _spawned_ball_count in step.
Ball& Arena::_add_generation_ball(int generation) {
  auto* ball = static_cast<Ball*>(add_child(ball_scene()));
  ball->set_tint(_generation_tint(generation));
  _apply_ball_skin(*ball);
  return *ball;
}

void Arena::_spawn_wave_ball(int generation, glm::vec3 point, double base_angle) {
  Ball& ball = _add_generation_ball(generation);
  ball.set_global_position(point);
  engine::Os& os = tree().os();
  // The spread is even on both sides of the ring's facing, and the pitch below varies equally up
  // and down, so the balls of a wave leave one point in a fan.
  const double angle = base_angle + os.randf_range(-WAVE_ANGLE_HALF_SPREAD, WAVE_ANGLE_HALF_SPREAD);
  const double pitch = os.randf_range(-WAVE_PITCH_HALF_SPREAD, WAVE_PITCH_HALF_SPREAD);
  ball.launch(wave_launch_direction(angle, pitch));
}

// Tops the round up to the number of balls asked for on the command line, at random free places
// and in random directions. Balls already counted are part of that number, so when nothing is
// asked for, none is added.
void Arena::_fill_start_balls() {
  const int wanted = start_ball_count(tree().os().user_args());
  const RoomPreset& room = _state().room_shape;
  const FootprintRect bounds = RoomPresets::footprint_bounds(room.footprint, 1.0);
  const glm::vec3 player = _player ? _player->global_position() : glm::vec3(0.0f);
  engine::Os& os = tree().os();
  // A ball radius and a little more from every wall, floor and ceiling.
  const float margin = Ball::RADIUS * 2.0f;
  // Draws a point within the footprint's bounding rectangle and accepts it only inside the
  // footprint itself, since a room need not fill its rectangle, and far enough from the player. In
  // a room lower than twice the margin, the height range shrinks to the margin alone, so its upper
  // end never falls below its lower.
  const auto free_point = [&](glm::vec3& p) {
    p = {static_cast<float>(os.randf_range(bounds.position.x, bounds.end().x)),
         static_cast<float>(os.randf_range(margin, std::max(room.height - margin, double(margin)))),
         static_cast<float>(os.randf_range(bounds.position.y, bounds.end().y))};
    return RoomPresets::contains({p.x, p.z}, room.footprint, margin) &&
           glm::distance(p, player) >= START_BALL_PLAYER_CLEARANCE;
  };
  while (_spawned_ball_count < wanted) {
    glm::vec3 p;
    int tries = 0;
    // tries counts failures only, so reaching 1000 means that every draw failed; a success on the
    // last draw leaves it at 999.
    while (!free_point(p) && ++tries < 1000) {}
    // A room with no free place (none at all, or one smaller than the clearance) gets none.
    if (tries == 1000) return;
    // Generations as the doubling waves of a long round would have brought them.
    const int generation = static_cast<int>(std::log2(static_cast<double>(_spawned_ball_count)));
    Ball& ball = _add_generation_ball(generation);
    ball.set_global_position(p);
    ball.launch(wave_launch_direction(os.randf_range(0.0, 2.0 * std::numbers::pi),
                                       os.randf_range(-WAVE_PITCH_HALF_SPREAD, WAVE_PITCH_HALF_SPREAD)));
    ++_spawned_ball_count;
  }
  // The round counts what is in flight: the score, the summary and the next wave start from it.
  _state().target_ball_count = std::max(_state().target_ball_count, _spawned_ball_count);
}

// Used when there is no ring: the ball appears at a fixed height, at a random spot in a square
// around the arena's origin, and heads for the player.
void Arena::_spawn_fallback_ball(int generation) {
  Ball& ball = _add_generation_ball(generation);
  engine::Os& os = tree().os();
  const double x = os.randf_range(-FALLBACK_SPAWN_RANGE, FALLBACK_SPAWN_RANGE);
  const double z = os.randf_range(-FALLBACK_SPAWN_RANGE, FALLBACK_SPAWN_RANGE);
  ball.set_global_position(
      {static_cast<float>(x), FALLBACK_SPAWN_HEIGHT, static_cast<float>(z)});
  _launch_ball(ball);
}

}  // namespace game
