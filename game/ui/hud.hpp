#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/easing.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/task.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "game/input_bindings.hpp"

namespace engine {
class Button;
class Control;
class InputEvent;
class Label;
class RichTextLabel;
}  // namespace engine

namespace game {

class GameState;
class LevelClearBanner;
class OptionsPanel;
class PlayerStats;
class Services;
class Crosshair;
class SettingsPanel;
class StatsPanelUI;
class TouchActionButton;
class TouchJoystick;

// The overlay of a round, a child "HUD" of the arena. It shows the aiming prompt and
// buttons, the stats and campaign lines, the pause and the game-over summary, hosts the
// settings, stats and level-clear overlays and the touch controls, and runs the wave
// announcements. It changes nothing in the room itself: every such wish leaves it as one
// of its request signals, which the arena acts on.
//
// Its children come from its scene (make_hud) under the names below; any of them may be
// missing, and whatever is missing is skipped. The HUD keeps running while the game is
// paused.
class HUD : public engine::CanvasLayer {
 public:
  static constexpr double BANNER_HOLD_DURATION = 1.5;
  static constexpr double PROGRESS_CUE_DURATION = 0.6;
  static constexpr double CONTROLLER_NOTICE_DURATION = 4.0;
  // A hit is felt before it is summed up: the flash and the shake, then the summary.
  static constexpr double HIT_SUMMARY_DELAY = 0.5;
  static constexpr float HIT_FLASH_OPACITY = 0.75f;
  static constexpr float REDUCED_HIT_FLASH_OPACITY = 0.35f;
  // Above the arena's other layers.
  static constexpr int LAYER = 10;

  HUD();

  engine::Signal<> view_toggle_requested;
  engine::Signal<std::string> room_shape_change_requested;  // preset name
  engine::Signal<std::string> room_size_change_requested;   // size name
  engine::Signal<std::string> character_skin_change_requested;
  engine::Signal<std::string> room_skin_change_requested;
  engine::Signal<std::string> ball_skin_change_requested;
  engine::Signal<> throw_requested;

  // The stats, settings, options or level-clear overlay is showing.
  bool is_overlay_open() const;
  // Whether a point in screen pixels lies on a visible stick or touch button.
  bool is_point_over_touch_controls(glm::vec2 position) const;

  // A text that flies from the middle of the screen into the campaign status line.
  void show_progress_cue(const std::string& text);
  // The announcements of a wave; adopt them with start(), nobody needs to wait for them.
  [[nodiscard]] engine::Task show_wave_countdown(int wave_number, double duration);
  [[nodiscard]] engine::Task show_wave_banner(int wave_number, int ball_count,
                                              double speed_multiplier);

  // The texts the HUD writes, from the services' values.
  static std::string stats_line(const GameState& state);
  static std::string game_over_summary(const GameState& state, const PlayerStats& stats,
                                       const InputBindings& bindings = {});
  static std::string wave_banner_text(int wave_number, int ball_count, double speed_multiplier);


  // Handed to the player by the arena.
  TouchJoystick* touch_joystick = nullptr;
  TouchActionButton* sprint_button = nullptr;
  TouchActionButton* jump_button = nullptr;
  TouchActionButton* duck_button = nullptr;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;
  void _exit_tree() override;

 private:
  void _find_children();
  void _subscribe_to_game_state();
  void _wire_buttons();
  void _wire_settings_panel();
  void _wire_stats_panel();
  void _wire_options_panel();
  void _center_pivots();
  void _wire_focus();

  // The texts that name keys, written again whenever the player's bindings change.
  void _write_key_hints();
  void _update_visibility();
  // "Controller connected: NAME" for a while, for each controller plugged in during a round.
  void _show_controller_notice(double delta);
  // The frame-time readout has the bottom left corner: the touch stick stands above it.
  void _clear_readout_corner();
  void _free_pointer_for_panels(const GameState& state);
  // A wave's announcements under way end with the round.
  void _stop_announcements();
  bool _announcing() const;
  void _drop_play_focus(const GameState& state);
  void _read_hotkeys();
  void _toggle_pause();
  void _on_player_hit();
  engine::Task _show_summary_after_hit();
  void _on_level_cleared();
  // A save in a browser that the shared storage refused after it had returned.
  void _report_late_save_failures();
  // A cue for a campaign objective's progress; nothing outside the campaign.
  void _campaign_cue(const std::string& text);
  // Shows a label with a text, fading it in while it grows with a slight overshoot.
  engine::Task _pop_in(engine::Label* label, std::string text, float from_scale, float to_scale,
                       double seconds, engine::Ease ease);

  GameState* _state() const;

  Services* _services = nullptr;

  engine::Label* _prompt_label = nullptr;
  engine::Button* _throw_button = nullptr;
  engine::Button* _settings_button = nullptr;
  engine::Button* _stats_button = nullptr;
  engine::Button* _home_button = nullptr;
  engine::Button* _view_toggle_button = nullptr;
  engine::Button* _pause_button = nullptr;
  engine::Button* _quit_button = nullptr;
  engine::Button* _options_button = nullptr;
  OptionsPanel* _options_panel = nullptr;
  engine::Button* _restart_button = nullptr;
  engine::Label* _stats_label = nullptr;
  engine::Label* _level_status_label = nullptr;
  engine::RichTextLabel* _game_over_label = nullptr;
  engine::Label* _pause_label = nullptr;
  engine::Label* _wave_banner = nullptr;
  engine::Label* _countdown_label = nullptr;
  Crosshair* _crosshair = nullptr;
  std::string _free_prompt;
  std::string _captured_prompt;
  std::optional<InputBindings> _hinted_bindings;
  engine::Label* _controller_notice = nullptr;
  double _controller_notice_left = 0.0;
  StatsPanelUI* _stats_panel = nullptr;
  SettingsPanel* _settings_panel = nullptr;
  LevelClearBanner* _level_clear_banner = nullptr;
  glm::vec2 _stick_offsets{0.0f};  // its top and bottom offsets as built
};

}  // namespace game
