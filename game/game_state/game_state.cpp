#include "game/game_state/game_state.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "game/game_state/level_progress.hpp"
#include "game/game_state/player_stats.hpp"

namespace game {

GameState::GameState(engine::SceneTree& tree, PlayerStats& player_stats,
                     LevelProgress& level_progress)
    : _tree(tree), _player_stats(player_stats), _level_progress(level_progress) {
  tree.input_event_seen.connect(*this, [this](const engine::InputEvent& event) {
    // Stamping is part of the pausable work, like the check.
    if (!_tree.paused()) _stamp(event);
  });
  // Window and application focus loss both arrive here; the stamps are kept.
  tree.focus_was_lost.connect(*this, [this] { _tree.input().release_all(); });
}

void GameState::reset() {
  hit_count = 0;
  door_hit_count = 0;
  bots_remaining = 0;
  phase = Phase::PLAYING;
  survival_time = 0.0;
  score = 0.0;
  speed_multiplier = 1.0;
  target_ball_count = 1;
  wave_number = 1;
  ramp_enabled = true;
  _ramp_timer = 0.0;
  _tier_index = 0;
}

void GameState::set_difficulty_preset(const std::string& preset_name) {
  difficulty_tiers = DifficultyPresets::get_preset(preset_name);
  difficulty_preset_name = preset_name;
}

void GameState::register_hit() {
  if (phase == Phase::LOST) return;
  phase = Phase::LOST;
  ++hit_count;
  if (round_owner == RoundOwner::PLAYER)
    _player_stats.record_round(difficulty_preset_name, score, survival_time);
  player_hit.emit();
  if (round_owner == RoundOwner::BACKDROP) return;
  std::printf("Player hit! Survived %.1fs (x%.2f speed, %d balls, score %.1f)\n", survival_time,
              speed_multiplier, target_ball_count, score);
  std::fflush(stdout);
}

void GameState::register_near_miss(double gap) {
  if (phase == Phase::PLAYING) near_miss.emit(gap);
}

void GameState::register_door_hit() {
  ++door_hit_count;
  door_hit.emit();
}

void GameState::register_bot_kill() {
  bots_remaining = std::max(bots_remaining - 1, 0);
  bot_killed.emit();
}

void GameState::register_level_cleared() {
  if (is_round_over()) return;
  phase = Phase::WON;
  if (round_owner == RoundOwner::PLAYER) _level_progress.record_clear(selected_level_id, score);
  level_cleared.emit();
}

void GameState::process(double delta) {
  _stuck_key_check_timer += delta;
  if (_stuck_key_check_timer >= STUCK_KEY_CHECK_INTERVAL_SEC) {
    // What exceeded the interval is dropped: a long frame runs the check once.
    _stuck_key_check_timer = 0.0;
    _check_stuck_keys();
  }
  _advance_round(delta);
}

void GameState::_advance_round(double delta) {
  if (phase != Phase::PLAYING) return;
  survival_time += delta;
  // The rate of the count and speed as they stand before this frame's step.
  score += target_ball_count * speed_multiplier * SCORE_MULTIPLIER * delta;
  if (!ramp_enabled) return;
  _ramp_timer += delta;
  // At most one step a frame; the excess stays, so the next frame may step again.
  const double duration = _current_tier().duration;
  if (_ramp_timer >= duration) {
    _ramp_timer -= duration;
    _increase_difficulty();
  }
}

void GameState::_increase_difficulty() {
  const DifficultyTier& tier = _current_tier();
  target_ball_count = grow_ball_count(tier.ball_growth, target_ball_count);
  speed_multiplier = std::min(speed_multiplier * tier.speed_step, MAX_SPEED_MULTIPLIER);
  difficulty_increased.emit(speed_multiplier, target_ball_count);
  _tier_index = std::min(_tier_index + 1, difficulty_tiers.size() - 1);
}

const DifficultyTier& GameState::_current_tier() const {
  // A shorter table chosen mid-round (before the next reset) reads its last tier.
  return difficulty_tiers[std::min(_tier_index, difficulty_tiers.size() - 1)];
}

int GameState::grow_ball_count(BallGrowthMode mode, int count) {
  switch (mode) {
    case BallGrowthMode::DOUBLE:
      return count * 2;
    case BallGrowthMode::ADD_ONE:
      return count + 1;
  }
  return count;
}

std::optional<uint64_t> GameState::last_action_event_time(std::string_view action) const {
  auto it = _last_action_event_time.find(std::string(action));
  if (it == _last_action_event_time.end()) return std::nullopt;
  return it->second;
}

void GameState::_check_stuck_keys() {
  engine::Input& input = _tree.input();
  const auto now = static_cast<int64_t>(_tree.os().ticks_msec());
  for (const std::string& action : input.map().actions()) {
    if (!input.is_action_pressed(action)) continue;
    // Never stamped: held only by a screen control or an axis, which the watchdog trusts.
    auto it = _last_action_event_time.find(action);
    if (it == _last_action_event_time.end()) continue;
    if (now - static_cast<int64_t>(it->second) > STUCK_KEY_TIMEOUT_MS) input.action_release(action);
  }
}

void GameState::_stamp(const engine::InputEvent& event) {
  const bool key = event.as<engine::InputEventKey>() != nullptr;
  if (!key && !event.as<engine::InputEventMouseButton>() &&
      !event.as<engine::InputEventJoypadButton>())
    return;
  engine::Input& input = _tree.input();
  const uint64_t now = _tree.os().ticks_msec();
  const std::vector<std::string> actions = input.map().actions();
  for (const std::string& action : actions)
    if (input.map().match(event, action)) _last_action_event_time[action] = now;
  // A held key's auto-repeat shows the keyboard still reaches the game: every held
  // action is alive, whatever its binding.
  if (key && event.is_echo()) {
    for (const std::string& action : actions)
      if (input.is_action_pressed(action)) _last_action_event_time[action] = now;
  }
}

void GameState::set_room_shape(const std::string& shape_name) {
  room_shape_name = shape_name;
  room_shape = RoomPresets::get_preset(room_shape_name, room_size_name);
}

void GameState::set_room_size(const std::string& size_name) {
  room_size_name = size_name;
  room_shape = RoomPresets::get_preset(room_shape_name, room_size_name);
}

void GameState::set_character_skin(const std::string& character_name) {
  character_skin_name = character_name;
}

void GameState::set_ball_skin(const std::string& skin_name) {
  ball_skin_name = skin_name;
}

void GameState::set_room_skin(const std::string& skin_name) {
  room_skin_name = skin_name;
}

void GameState::set_bot_skin(const std::string& skin_name) {
  bot_skin_name = skin_name;
}

void GameState::set_music_enabled(bool value) {
  music_enabled = value;
  music_enabled_changed.emit(value);
}

}  // namespace game
