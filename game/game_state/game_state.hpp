#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/lifetime.hpp"
#include "engine/core/signal.hpp"
#include "game/actors/view_mode.hpp"
#include "game/arena/room_presets.hpp"
#include "game/game_state/difficulty_presets.hpp"
#include "game/game_state/phase.hpp"
#include "game/game_state/round_owner.hpp"

namespace engine {
class InputEvent;
class SceneTree;
}  // namespace engine

namespace game {

class LevelProgress;
class PlayerStats;

// The round being played (phase, clock, score, difficulty ramp), the player's choices
// that outlive a round, and the watchdog that releases actions whose key release was
// lost. One per process, reached through the Services.
class GameState : public engine::LifetimeOwner {
 public:
  static constexpr double MAX_SPEED_MULTIPLIER = 3.0;
  // Score per second per ball at speed x1.
  static constexpr double SCORE_MULTIPLIER = 10.0;
  static constexpr int64_t STUCK_KEY_TIMEOUT_MS = 3000;
  static constexpr double STUCK_KEY_CHECK_INTERVAL_SEC = 0.25;

  // Listens to the tree's input events and focus loss for the watchdog.
  GameState(engine::SceneTree& tree, PlayerStats& player_stats, LevelProgress& level_progress);

  // The round.
  Phase phase = Phase::AIMING;
  int hit_count = 0;
  int door_hit_count = 0;
  int bots_remaining = 0;
  double survival_time = 0.0;
  double score = 0.0;
  double speed_multiplier = 1.0;
  int target_ball_count = 1;
  int wave_number = 1;
  std::span<const DifficultyTier> difficulty_tiers = DifficultyPresets::MEDIUM;
  std::string difficulty_preset_name = "Medium";
  bool ramp_enabled = true;
  // Set by each arena as it starts; reset() leaves it.
  RoundOwner round_owner = RoundOwner::PLAYER;

  bool is_playing() const { return phase == Phase::PLAYING; }
  bool is_game_over() const { return phase == Phase::LOST; }
  bool is_round_over() const { return phase == Phase::WON || phase == Phase::LOST; }

  engine::Signal<> player_hit;
  engine::Signal<double, int> difficulty_increased;  // speed_multiplier, target_ball_count
  engine::Signal<double> near_miss;                  // the gap, metres
  engine::Signal<> level_cleared;
  engine::Signal<> bot_killed;
  engine::Signal<> door_hit;
  engine::Signal<bool> music_enabled_changed;  // the music switched on or off

  void reset();
  void set_difficulty_preset(const std::string& preset_name);
  void register_hit();
  void register_near_miss(double gap);
  void register_door_hit();
  void register_bot_kill();
  void register_level_cleared();

  // Once per frame, while the game is not paused: the watchdog, then the round's advance.
  void process(double delta);

  static int grow_ball_count(BallGrowthMode mode, int count);

  double ramp_timer() const { return _ramp_timer; }
  size_t tier_index() const { return _tier_index; }
  double stuck_key_check_timer() const { return _stuck_key_check_timer; }
  std::optional<uint64_t> last_action_event_time(std::string_view action) const;

  // The player's choices.
  RoomPreset room_shape = RoomPresets::CLASSIC;
  std::string room_shape_name = "Classic";
  std::string room_size_name = "Medium";
  std::string character_skin_name = "chibi";
  bool character_faces_camera = false;
  // The view the player last chose, kept from round to round.
  ViewMode view_mode = ViewMode::THIRD_PERSON;
  std::string ball_skin_name = "checker";
  std::string room_skin_name = "placeholder";
  std::string bot_skin_name = "Coin";
  bool music_enabled = false;

  // The campaign, and the endless choices kept while a level is played.
  bool campaign_mode = false;
  std::string selected_level_id;
  std::string saved_endless_room_shape_name = "Classic";
  std::string saved_endless_room_size_name = "Medium";
  std::string saved_endless_difficulty_preset_name = "Medium";
  std::string level_objective_status_text;

  void set_room_shape(const std::string& shape_name);
  void set_room_size(const std::string& size_name);
  void set_character_skin(const std::string& character_name);
  void set_ball_skin(const std::string& skin_name);
  void set_room_skin(const std::string& skin_name);
  void set_bot_skin(const std::string& skin_name);
  void set_music_enabled(bool value);

 private:
  void _advance_round(double delta);
  void _increase_difficulty();
  const DifficultyTier& _current_tier() const;
  void _check_stuck_keys();
  void _stamp(const engine::InputEvent& event);

  engine::SceneTree& _tree;
  PlayerStats& _player_stats;
  LevelProgress& _level_progress;

  double _ramp_timer = 0.0;
  size_t _tier_index = 0;
  double _stuck_key_check_timer = 0.0;
  // Milliseconds of the game's clock of the last key or button event of each action.
  std::unordered_map<std::string, uint64_t> _last_action_event_time;
};

}  // namespace game
