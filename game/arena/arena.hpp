#pragma once
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.hpp"
#include "engine/core/task.hpp"
#include "engine/render/color.hpp"
#include "game/arena/room_preset.hpp"
#include "game/game_state/round_owner.hpp"

namespace engine {
class Camera3D;
class InputEvent;
}  // namespace engine

namespace game {

class Ball;
class BallSpawner;
class GameState;
class HUD;
class LevelObjective;
class Player;
class RoomBuilder;
class Services;

// The root of the arena scene, where every round is played. On entering the scene it
// builds the room, places the player, resets the round and opens it, either with the
// aiming phase (the player throws the first ball) or with the first ball launched at once.
// Every difficulty step then brings a wave of balls out of the spawner ring.
class Arena : public engine::Node3D {
 public:
  static constexpr float THROW_SPAWN_OFFSET = 1.5f;
  static constexpr float THROW_SPAWN_HEIGHT = 1.6f;
  // The characteristic half extent of the unscaled Classic room: camera scale 1.0.
  static constexpr double CLASSIC_HALF_EXTENT = 9.0;
  static constexpr float PLAYER_START_HEIGHT = 1.0f;

  static constexpr double WAVE_COUNTDOWN_SECONDS = 5.0;
  static constexpr double WAVE_ANGLE_HALF_SPREAD = std::numbers::pi / 3.0;
  static constexpr double WAVE_PITCH_HALF_SPREAD = std::numbers::pi / 9.0;
  // The golden ratio's fraction: successive generations land far apart on the hue circle.
  static constexpr double GENERATION_HUE_STEP = 0.6180339887498949;
  static constexpr float GENERATION_SATURATION = 0.85f;
  static constexpr float GENERATION_VALUE = 0.95f;
  // Without a spawner, new balls appear anywhere in this square of world x and z.
  static constexpr double FALLBACK_SPAWN_RANGE = 8.0;
  static constexpr float FALLBACK_SPAWN_HEIGHT = 1.0f;
  // "--balls=N" opens the round with N balls flying all over the room (a crowded late round
  // at once, for looking at it and timing it), none starting nearer the player than this.
  static constexpr const char* BALLS_ARG = "--balls=";
  static constexpr int MAX_START_BALLS = 10000;  // as the command line allows
  static constexpr float START_BALL_PLAYER_CLEARANCE = 3.0f;

  explicit Arena(std::string name = "Arena");
  ~Arena() override;

  // Open the round with the aiming phase instead of launching the first ball at once.
  bool aim_and_throw_enabled = false;
  // Whose round this arena plays; only the player's counts in the records.
  RoundOwner round_owner = RoundOwner::PLAYER;

  static double camera_scale(const RoomPreset& room);
  static engine::Color generation_color(int generation);
  // Heading in the horizontal plane from +x toward +z; a positive pitch points up.
  static glm::vec3 wave_launch_direction(double angle, double pitch);
  // The N of "--balls=N" among the user arguments; 0 without one, or for one that is not a
  // whole number from 1 to MAX_START_BALLS (the command line has refused those already).
  static int start_ball_count(const std::vector<std::string>& user_args);

  // The overlay's requests.
  void on_view_toggle_requested();
  void on_room_shape_change_requested(const std::string& preset_name);
  void on_room_size_change_requested(const std::string& size_name);
  void on_character_skin_change_requested(const std::string& character_name);
  void on_room_skin_change_requested(const std::string& skin_name);
  void on_ball_skin_change_requested(const std::string& skin_name);
  void on_throw_requested();

  Ball* first_ball() const { return _ball; }
  Player* player() const { return _player; }
  HUD* hud() const { return _hud; }
  RoomBuilder* room_builder() const { return _room_builder; }
  LevelObjective* level_objective() const { return _level_objective; }
  int spawned_ball_count() const { return _spawned_ball_count; }
  int current_generation() const { return _current_generation; }
  const std::deque<int>& wave_queue() const { return _wave_queue; }
  bool wave_in_progress() const { return _wave_in_progress; }

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;
  void _exit_tree() override;

 private:
  void _on_near_miss(double gap);
  // Horizontally at the player, from wherever the ball is.
  void _launch_ball(Ball& target_ball);
  void _on_difficulty_increased(double speed_multiplier, int target_ball_count);
  void _on_level_objective_cleared();
  // Bots anywhere in the room's bot bounds, `count` of them.
  void _spawn_bots(int count);

  GameState& _state() const;
  // The tint of a wave's balls in the player's colour vision: its palette's tints in
  // turn, or the golden-ratio hues by default.
  engine::Color _generation_tint(int generation) const;
  BallSpawner* _spawner() const;
  bool _is_aiming() const;
  bool _plays_level() const;
  void _speak(const char* category);
  void _sound(const char* category, const engine::Node3D& source);
  bool _overlay_open() const;
  // A press or touch that lands on one of the overlay's on-screen controls.
  bool _over_touch_controls(const engine::InputEvent& event) const;

  void _apply_room();
  void _place_player_for_round();
  void _face_overview_camera();
  void _place_aiming_ball();
  void _apply_ball_skin(Ball& ball) const;
  glm::vec3 _camera_forward() const;
  void _throw_first_ball(glm::vec3 forward);
  void _start_level_objective();
  void _wire_hud();

  engine::Task _run_waves();
  engine::Task _run_wave(int generation);
  // A new ball of the generation, tinted and skinned, in the arena.
  Ball& _add_generation_ball(int generation);
  void _spawn_wave_ball(int generation, glm::vec3 point, double base_angle);
  void _spawn_fallback_ball(int generation);
  // Brings the balls in flight up to "--balls=N", each somewhere free in the room.
  void _fill_start_balls();

  Services* _services = nullptr;
  Ball* _ball = nullptr;
  Player* _player = nullptr;
  engine::Camera3D* _overview_camera = nullptr;
  HUD* _hud = nullptr;
  RoomBuilder* _room_builder = nullptr;
  LevelObjective* _level_objective = nullptr;

  int _spawned_ball_count = 1;
  int _current_generation = 0;
  std::deque<int> _wave_queue;
  bool _wave_in_progress = false;
};

}  // namespace game
