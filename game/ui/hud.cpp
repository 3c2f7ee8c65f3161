/*
 * Runs the overlay of a round on state it mostly reads afresh. Start-up finds the services, then
 * the child controls, then connects buttons, panels and game-state signals, in that order because
 * each step uses the one before. From then on each frame derives what is visible from the phase,
 * the tree's pause, the pointer mode and the open overlays. A hit or a cleared level arrives as a
 * signal that hides the announcements, saves and shows its result. The wave announcements are
 * coroutines that check between waits whether the round still runs.
 */
#include "game/ui/hud.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/resources/saved_files_storage.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/services.hpp"
#include "game/ui/save_notice.hpp"
#include "game/ui/crosshair.hpp"
#include "game/ui/hit_flash.hpp"
#include "game/ui/hud_hints.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/level_clear_banner.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/stats_panel_ui.hpp"
#include "game/ui/text_format.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"

namespace game {
namespace {

using engine::Ease;
using engine::Transition;

// A null control is skipped, which lets callers pass children that were not found.
void set_shown(engine::Control* control, bool shown) {
  if (control) control->set_visible(shown);
}

// A missing control counts as hidden, so a missing panel never makes is_overlay_open() true.
bool is_shown(const engine::Control* control) {
  return control && control->visible();
}

// Tween tracks of a control's opacity, scale and position.
engine::PropertyTweener<float>& tween_opacity(engine::Tween& tween, engine::Control* c, float to,
                                              double seconds) {
  // Both lambdas hold the bare pointer, so the control has to live as long as the tween runs. The
  // tweener is returned by reference so that callers can chain a curve or a delay onto it.
  return tween.tween_property<float>([c] { return c->opacity(); },
                                     [c](float a) { c->set_opacity(a); }, to, seconds);
}

engine::PropertyTweener<float>& tween_scale(engine::Tween& tween, engine::Control* c, float to,
                                            double seconds) {
  return tween.tween_property<float>([c] { return c->scale(); }, [c](float s) { c->set_scale(s); },
                                     to, seconds);
}

engine::PropertyTweener<glm::vec2>& tween_position(engine::Tween& tween, engine::Control* c,
                                                   glm::vec2 to, double seconds) {
  return tween.tween_property<glm::vec2>([c] { return c->position(); },
                                         [c](glm::vec2 p) { c->set_position(p); }, to, seconds);
}

}  // namespace

HUD::HUD() : CanvasLayer("HUD", LAYER) {
  // Pausing stops the tree but not this layer: the key, the buttons and the frame update that lead
  // out of the pause are handled here and would otherwise stop with it.
  process_mode = engine::ProcessMode::ALWAYS;
}

// Null when no Services was found. Handlers ask again at each call instead of keeping the pointer.
GameState* HUD::_state() const {
  return _services ? &_services->game_state : nullptr;
}

// --- start-up

void HUD::_ready() {
  // Has to come first: _state() and the binding texts below read through _services.
  _services = tree().find<Services>();
  _find_children();
  _subscribe_to_game_state();
  _wire_buttons();
  _wire_settings_panel();
  _wire_stats_panel();
  _wire_options_panel();
  for (engine::Control* c : std::initializer_list<engine::Control*>{
           _game_over_label, _wave_banner, _countdown_label, _stats_panel, _settings_panel,
           _level_clear_banner, _pause_label, _quit_button, _options_button, _options_panel})
    set_shown(c, false);
  _center_pivots();
  _wire_focus();
  _write_key_hints();
  // _free_prompt is filled by _write_key_hints() just above, so this has to follow it.
  if (_prompt_label) _prompt_label->set_text(_free_prompt);
  // Controllers plugged in before the round are no news in it.
  if (auto* display = tree().find<engine::DisplayState>()) display->controllers_plugged_in.clear();
  set_shown(_controller_notice, false);
  // Taken before the first frame, because _clear_readout_corner() measures its lift from these
  // values and overwrites the stick's own offsets.
  if (touch_joystick)
    _stick_offsets = {touch_joystick->offset(engine::Side::TOP),
                      touch_joystick->offset(engine::Side::BOTTOM)};
  // A window left during play pauses the round; only the player resumes it.
  tree().focus_was_lost.connect(*this, [this] {
    // The paused() test matters because _toggle_pause() flips the state: without it, losing focus
    // while already paused would resume the round.
    if (GameState* s = _state(); s && s->is_playing() && !tree().paused()) _toggle_pause();
  });
}

void HUD::_find_children() {
  _prompt_label = get_required_node<engine::Label>("PromptLabel");
  _controller_notice = get_required_node<engine::Label>("ControllerNoticeLabel");
  _throw_button = get_required_node<engine::Button>("ThrowButton");
  _settings_button = get_required_node<engine::Button>("SettingsButton");
  _stats_button = get_required_node<engine::Button>("StatsButton");
  _home_button = get_required_node<engine::Button>("HomeButton");
  _view_toggle_button = get_required_node<engine::Button>("ViewToggleButton");
  _pause_button = get_required_node<engine::Button>("PauseButton");
  _quit_button = get_required_node<engine::Button>("QuitButton");
  _options_button = get_required_node<engine::Button>("OptionsButton");
  _options_panel = get_required_node<OptionsPanel>("OptionsPanel");
  _restart_button = get_required_node<engine::Button>("RestartButton");
  _stats_label = get_required_node<engine::Label>("StatsLabel");
  // This label sits inside StatsLabel, hence the path. The two are still shown separately, as the
  // status line also needs campaign mode.
  _level_status_label = get_required_node<engine::Label>("StatsLabel/LevelStatusLabel");
  _game_over_label = get_required_node<engine::RichTextLabel>("GameOverLabel");
  _pause_label = get_required_node<engine::Label>("PauseLabel");
  _wave_banner = get_required_node<engine::Label>("WaveBanner");
  _countdown_label = get_required_node<engine::Label>("CountdownLabel");
  _crosshair = get_required_node<Crosshair>("Crosshair");
  touch_joystick = get_required_node<TouchJoystick>("TouchJoystick");
  duck_button = get_required_node<TouchActionButton>("DuckButton");
  jump_button = get_required_node<TouchActionButton>("JumpButton");
  sprint_button = get_required_node<TouchActionButton>("SprintButton");
  _stats_panel = get_required_node<StatsPanelUI>("StatsPanel");
  _settings_panel = get_required_node<SettingsPanel>("SettingsPanel");
  _level_clear_banner = get_required_node<LevelClearBanner>("LevelClearBanner");
}

// Without a game state nothing is connected, so the handlers below can use _services without
// testing it.
void HUD::_subscribe_to_game_state() {
  GameState* state = _state();
  if (!state) return;
  state->player_hit.connect(*this, [this] { _on_player_hit(); });
  state->level_cleared.connect(*this, [this] { _on_level_cleared(); });
  // The bot's name is read when the signal fires, so the cue follows the skin in use at that
  // moment, as in "+1 " followed by the name.
  state->bot_killed.connect(*this, [this] {
    if (GameState* s = _state()) _campaign_cue(format_text("+1 %s", s->bot_skin_name.c_str()));
  });
  state->door_hit.connect(*this, [this] { _campaign_cue("Crack!"); });
  // The signal's number is not needed for the cue and is dropped.
  state->near_miss.connect(*this, [this](double) { _campaign_cue("Near miss!"); });
}

// The signals above also fire in endless play, so the mode is tested here once for all three cues.
void HUD::_campaign_cue(const std::string& text) {
  if (GameState* s = _state(); s && s->campaign_mode) show_progress_cue(text);
}

void HUD::_wire_buttons() {
  if (_view_toggle_button)
    _view_toggle_button->pressed.connect(*this, [this] { view_toggle_requested.emit(); });
  if (_throw_button) _throw_button->pressed.connect(*this, [this] { throw_requested.emit(); });
  if (_home_button)
    _home_button->pressed.connect(*this, [this] { tree().change_scene(HomeScreen::SCENE_NAME); });
  if (_quit_button)
    _quit_button->pressed.connect(*this, [this] {
      // The pause belongs to the tree and not to this scene. This button appears with the pause
      // menu, so without lifting the pause first the home screen would arrive in a paused tree.
      tree().set_paused(false);
      tree().change_scene(HomeScreen::SCENE_NAME);
    });
  // Held like the key, so the arena's restart rule treats both alike.
  if (_restart_button) {
    // Press and release are passed on separately, so the action stays down for as long as the
    // button is held. If the scene goes away in between, _exit_tree() does the release.
    _restart_button->button_down.connect(*this, [this] { tree().input().action_press("restart"); });
    _restart_button->button_up.connect(*this, [this] { tree().input().action_release("restart"); });
  }
  if (_pause_button) _pause_button->pressed.connect(*this, [this] { _toggle_pause(); });
}

void HUD::_wire_settings_panel() {
  if (!_settings_panel) return;
  if (_settings_button)
    _settings_button->pressed.connect(*this, [this] { _settings_panel->open(); });
  // Closing hides the control that had the focus, so the focus goes back to the button that opened
  // the panel; keyboard and controller users continue from there.
  _settings_panel->back_pressed.connect(*this, [this] {
    _settings_panel->close();
    if (_settings_button) _settings_button->grab_focus();
  });
  // The panel's request signals are passed on as the HUD's own, so a listener needs to know only
  // the HUD. The captured reference outlives this helper because it refers to a member signal of
  // the HUD, not to a local.
  auto forward = [this](engine::Signal<std::string>& from, engine::Signal<std::string>& to) {
    from.connect(*this, [&to](std::string name) { to.emit(std::move(name)); });
  };
  forward(_settings_panel->room_shape_change_requested, room_shape_change_requested);
  forward(_settings_panel->room_size_change_requested, room_size_change_requested);
  forward(_settings_panel->character_skin_change_requested, character_skin_change_requested);
  forward(_settings_panel->room_skin_change_requested, room_skin_change_requested);
  forward(_settings_panel->ball_skin_change_requested, ball_skin_change_requested);
}

void HUD::_wire_stats_panel() {
  if (!_stats_panel) return;
  if (_stats_button) _stats_button->pressed.connect(*this, [this] { _stats_panel->open(); });
  _stats_panel->back_pressed.connect(*this, [this] {
    _stats_panel->close();
    if (_stats_button) _stats_button->grab_focus();
  });
}

// The button belongs to the pause menu, so closing the panel leads back to that menu with the game
// still paused. Resuming closes the panel as well, in _toggle_pause().
void HUD::_wire_options_panel() {
  if (!_options_panel) return;
  if (_options_button)
    _options_button->pressed.connect(*this, [this] { _options_panel->open(); });
  _options_panel->back_pressed.connect(*this, [this] {
    _options_panel->close();
    if (_options_button) _options_button->grab_focus();
  });
}

void HUD::_center_pivots() {
  // Kept at the centre when the window is resized, so the announcements always grow and
  // shrink about the middle of their place.
  for (engine::Label* label : {_wave_banner, _countdown_label}) {
    if (!label) continue;
    // Scaling happens about the pivot, so it has to be half the size: a label of 400 by 80 gets
    // 200, 40.
    label->set_pivot_offset(label->size() * 0.5f);
    label->resized.connect(*label, [label] { label->set_pivot_offset(label->size() * 0.5f); });
  }
}

void HUD::_wire_focus() {
  using engine::Side;
  // Something must hold the focus from the start, or a keyboard or controller would have nothing
  // to move from.
  if (_throw_button) _throw_button->grab_focus();
  // A neighbour link works in one direction, so each pair below is written twice. A link with a
  // missing end is left out.
  auto link = [](engine::Control* from, Side side, engine::Control* to) {
    if (from && to) from->set_focus_neighbor(side, to);
  };
  // The result is a column of throw above settings, and a row of home, stats and view.
  link(_throw_button, Side::BOTTOM, _settings_button);
  link(_settings_button, Side::TOP, _throw_button);
  link(_home_button, Side::RIGHT, _stats_button);
  link(_stats_button, Side::LEFT, _home_button);
  link(_stats_button, Side::RIGHT, _view_toggle_button);
  link(_view_toggle_button, Side::LEFT, _stats_button);
}

void HUD::_exit_tree() {
  // The restart that the held button asked for rebuilds the scene under the finger; the
  // action must not stay down, or the next round's restart would never be a fresh press.
  if (_restart_button && _restart_button->is_held()) tree().input().action_release("restart");
}

// --- queries

bool HUD::is_overlay_open() const {
  // The pause menu itself and the game-over summary are not overlays in this sense; code that
  // cares about them tests the pause or the round's end separately.
  return is_shown(_stats_panel) || is_shown(_settings_panel) || is_shown(_level_clear_banner) ||
         is_shown(_options_panel);
}

// Hidden controls do not count, so with the touch controls switched off no point is ever claimed
// by them.
bool HUD::is_point_over_touch_controls(glm::vec2 position) const {
  for (const engine::Control* c : std::initializer_list<const engine::Control*>{
           touch_joystick, duck_button, jump_button, sprint_button})
    if (is_shown(c) && c->global_rect().has_point(position)) return true;
  return false;
}

// --- every frame

void HUD::_process(double delta) {
  // The steps below dereference _state() and _services without testing them and rely on this
  // return.
  GameState* state = _state();
  if (!state) return;
  _write_key_hints();
  _show_controller_notice(delta);
  // Visibility is settled before the texts, so the two lines at the end are formatted only while
  // they show. It also reads the pointer mode before _free_pointer_for_panels() may change it, so
  // the aiming buttons follow a freed pointer one frame later.
  _update_visibility();
  _clear_readout_corner();
  _free_pointer_for_panels(*state);
  _drop_play_focus(*state);
  _read_hotkeys();
  _report_late_save_failures();
  if (is_shown(_stats_label)) _stats_label->set_text(stats_line(*state));
  if (is_shown(_level_status_label))
    _level_status_label->set_text(state->level_objective_status_text);
}

void HUD::_write_key_hints() {
  const InputBindings& bindings = _services->settings.bindings;
  // Called each frame, but the texts are built only when the bindings differ from the last ones
  // written. The optional starts empty and equals no bindings, so the first call always writes.
  if (_hinted_bindings == bindings) return;
  _hinted_bindings = bindings;
  const bool campaign = _services->game_state.campaign_mode;
  // Both prompts are prepared here, and _update_visibility() picks one by the pointer mode.
  _free_prompt = HudHints::aiming_prompt(bindings, campaign, false);
  _captured_prompt = HudHints::aiming_prompt(bindings, campaign, true);
  for (auto [button, caption, action] :
       {std::tuple{_view_toggle_button, "View", "toggle_view"},
        std::tuple{_pause_button, "Pause", "pause"}, std::tuple{_restart_button, "Restart", "restart"}})
    if (button) button->set_text(HudHints::caption_with_key(caption, bindings, action));
}

void HUD::_show_controller_notice(double delta) {
  if (auto* display = tree().find<engine::DisplayState>();
      display && !display->controllers_plugged_in.empty() && _controller_notice) {
    // With several controllers plugged in during one frame, the last one is named. This is a
    // reference into the list, so the text has to be built before the list is cleared.
    const std::string& name = display->controllers_plugged_in.back();
    _controller_notice->set_text(name.empty() ? "Controller connected"
                                              : "Controller connected: " + name);
    display->controllers_plugged_in.clear();
    // A new controller restarts the full time, even while an earlier notice still shows.
    _controller_notice_left = CONTROLLER_NOTICE_DURATION;
  }
  // Held at zero so that the time left does not run ever further below it between notices.
  _controller_notice_left = std::max(0.0, _controller_notice_left - delta);
  set_shown(_controller_notice, _controller_notice_left > 0.0);
}

// Sets each control from the current state alone, so no event has to remember to show or hide
// these controls. A show or hide done elsewhere on one of them lasts until the next frame.
void HUD::_update_visibility() {
  const GameState& state = *_state();
  const bool overlay = is_overlay_open();
  const bool aiming = state.phase == Phase::AIMING;
  // With the pointer held for looking around, no button can be pointed at: the aiming
  // buttons step aside until Tab frees the pointer, and the prompt says so.
  const bool captured = tree().input().mouse_mode() == engine::MouseMode::CAPTURED;
  set_shown(_prompt_label, aiming && !overlay);
  if (_prompt_label) _prompt_label->set_text(captured ? _captured_prompt : _free_prompt);
  for (engine::Control* c : std::initializer_list<engine::Control*>{
           _throw_button, _settings_button, _stats_button, _home_button})
    set_shown(c, aiming && !overlay && !captured);
  const bool touch = GameOptions::shows_touch_controls(_services->settings.options.touch_controls,
                                                       tree().input().has_touch_screen());
  // The touch controls are there while aiming too, not just in play; they go when the round is
  // over or an overlay covers them.
  for (engine::Control* c : std::initializer_list<engine::Control*>{touch_joystick, duck_button,
                                                                    jump_button, sprint_button})
    set_shown(c, !state.is_round_over() && !overlay && touch);
  set_shown(_pause_button, state.is_playing());
  set_shown(_restart_button, state.is_game_over());
  set_shown(_stats_label, state.phase == Phase::PLAYING);
  set_shown(_level_status_label, state.campaign_mode && state.phase == Phase::PLAYING);
  // The player keeps the game state's view mode as its own.
  const bool first_person = state.view_mode == ViewMode::FIRST_PERSON;
  // While aiming, the crosshair shows in either view; in play it needs first person and goes away
  // during a pause.
  set_shown(_crosshair, (aiming && !overlay) ||
                            (state.is_playing() && first_person && !tree().paused()));
}

void HUD::_clear_readout_corner() {
  engine::UiSystem* ui = touch_joystick ? touch_joystick->ui_system() : nullptr;
  if (!ui) return;
  // The readout is measured in pixels and offsets in layout units, hence the division: 30 pixels
  // at a scale of 1.5 lift the stick by 20 units.
  const float lift = ui->frame_time_rect().size.y / ui->content_scale();
  // Nothing is set when the lift is unchanged, which is the usual frame. The exact comparison
  // works because the same inputs give the same float.
  if (touch_joystick->offset(engine::Side::BOTTOM) == _stick_offsets.y - lift) return;
  // Top and bottom move by the same lift, which keeps the stick's height. Both start from the
  // offsets as built, so repeated changes do not add up.
  touch_joystick->set_offset(engine::Side::TOP, _stick_offsets.x - lift);
  touch_joystick->set_offset(engine::Side::BOTTOM, _stick_offsets.y - lift);
}

// Every screen worked with the pointer hands it back: the overlays, the summary of a lost
// round, the level-clear banner and the pause menu.
void HUD::_free_pointer_for_panels(const GameState& state) {
  // Repeated each frame, so a pointer captured by other code while a panel is open is released
  // again.
  if (is_overlay_open() || state.is_round_over() || tree().paused())
    tree().input().set_mouse_mode(engine::MouseMode::VISIBLE);
}

// During play the controller's A button jumps; a View or Pause button left focused by a click
// would otherwise fire on every jump.
void HUD::_drop_play_focus(const GameState& state) {
  if (!state.is_playing() || tree().paused()) return;
  for (engine::Button* b : {_view_toggle_button, _pause_button})
    if (b && b->has_focus()) b->release_focus();
}

void HUD::_read_hotkeys() {
  GameState& state = *_state();
  // Difficulty and room can be changed by key just before the throw, not during play.
  if (state.phase != Phase::AIMING) return;
  const engine::Input& input = tree().input();
  // The first action of a group pressed in this frame, or null.
  auto first_pressed =
      [&input](std::initializer_list<std::pair<const char*, const char*>> keys) -> const char* {
    // The order of the list decides a tie: with easy and hard pressed in one frame, easy wins.
    // Each of the three groups is asked on its own, so one frame can change difficulty, shape and
    // size together.
    for (const auto& [action, name] : keys)
      if (input.is_action_just_pressed(action)) return name;
    return nullptr;
  };
  if (const char* preset = first_pressed(
          {{"select_easy", "Easy"}, {"select_medium", "Medium"}, {"select_hard", "Hard"}})) {
    // The choice goes through the settings panel when there is one. Without it the preset is
    // written straight to the state, whereas the room choices further down leave as request
    // signals.
    if (_settings_panel) {
      _settings_panel->select_difficulty(preset);
    } else {
      state.set_difficulty_preset(preset);
    }
  }
  // A level fixes its own room, so the room keys stop here in the campaign; the difficulty keys
  // above still work.
  if (state.campaign_mode) return;
  if (const char* shape = first_pressed({{"select_room_classic", "Classic"},
                                         {"select_room_corridor", "Corridor"},
                                         {"select_room_octagon", "Octagon"}})) {
    if (_settings_panel) {
      _settings_panel->select_room_shape(shape);
    } else {
      room_shape_change_requested.emit(shape);
    }
  }
  if (const char* size = first_pressed({{"select_room_small", "Small"},
                                        {"select_room_medium", "Medium"},
                                        {"select_room_large", "Large"},
                                        {"select_room_huge", "Huge"}})) {
    if (_settings_panel) {
      _settings_panel->select_room_size(size);
    } else {
      room_size_change_requested.emit(size);
    }
  }
}

// The decimals are fixed so that the line stays steady as values run: a time of 12.34 shows as
// 12.3s and a speed of 1.2 as x1.20.
std::string HUD::stats_line(const GameState& state) {
  return format_text(
      "Wave: %d   Difficulty: %s   Time: %.1fs   Score: %.1f   Speed: x%.2f   Balls: %d",
      state.wave_number, state.difficulty_preset_name.c_str(), state.survival_time, state.score,
      state.speed_multiplier, state.target_ball_count);
}

// --- pause

void HUD::_unhandled_input(engine::InputEvent& event) {
  GameState* state = _state();
  if (!state || !state->is_playing()) return;
  // Escape pauses whatever the pause is bound to: no action can have it.
  const auto* key = event.as<engine::InputEventKey>();
  // Key repeats are left out, or holding Escape would flip the pause again and again.
  const bool escape = key && key->pressed && !key->echo && key->keycode == SDLK_ESCAPE;
  if (!escape && !event.is_action_pressed("pause", tree().input().map())) return;
  // Marked before the pause changes, so that the same press is not acted on a second time
  // elsewhere.
  event.handled = true;
  _toggle_pause();
}

void HUD::_toggle_pause() {
  GameState* state = _state();
  // Pausing leaves the round's phase alone, so is_playing() still holds while paused and the same
  // call can resume.
  if (!state || !state->is_playing()) return;
  const bool paused = !tree().paused();
  tree().set_paused(paused);
  set_shown(_pause_label, paused);
  set_shown(_quit_button, paused);
  set_shown(_options_button, paused);
  // An options panel left open would keep is_overlay_open() true, and _free_pointer_for_panels()
  // would take the pointer away from play in each frame.
  if (!paused && _options_panel) _options_panel->close();
  // Play looks around with a captured pointer, so resuming captures it again at once.
  tree().input().set_mouse_mode(paused ? engine::MouseMode::VISIBLE : engine::MouseMode::CAPTURED);
}

// --- the end of a round

std::string HUD::game_over_summary(const GameState& state, const PlayerStats& stats,
                                   const InputBindings& bindings) {
  // The first best is the one for the difficulty just played; the last line covers all
  // difficulties together. The markup tags are read by the rich text label this is shown in.
  const std::string& preset = state.difficulty_preset_name;
  const PresetBest best = stats.get_preset_best(preset);
  return format_text(
             "[center][font_size=30]Hit![/font_size]  Survived %.1fs (Score: %.1f)[/center]\n",
             state.survival_time, state.score) +
         "[center]" + HudHints::restart_line(bindings) + "[/center]\n\n" +
         format_text("[center][color=#FFE666]Your best (%s): Score %.1f | %.1fs[/color][/center]\n",
                     preset.c_str(), best.best_score, best.best_survival_time) +
         format_text(
             "[center][color=#99CCFF]All-time: Score %.1f | %.1fs | %d rounds[/color][/center]",
             stats.highest_score, stats.best_survival_time, stats.rounds_played);
}

// Hides the labels but does not end the coroutines behind them. Those wake from their current
// wait, find _announcing() false and return without showing anything again.
void HUD::_stop_announcements() {
  set_shown(_countdown_label, false);
  set_shown(_wave_banner, false);
}

// Without a game state there is no round that could end, so announcements may run.
bool HUD::_announcing() const {
  const GameState* state = _state();
  return !state || !state->is_round_over();
}

void HUD::_on_player_hit() {
  _stop_announcements();
  // The result goes to the notice whatever it is; without a SaveNotice child the save still
  // happens.
  const engine::SaveResult saved = _services->player_stats.save();
  if (auto* notice = get_node<SaveNotice>("SaveNotice")) notice->report(saved);
  _services->voice_over.play("hit");
  const GameOptions& options = _services->settings.options;
  // Reduced motion leaves the flash out altogether, while reduced flashing keeps it at 0.35
  // opacity instead of 0.75.
  if (!options.reduce_motion)
    emplace_child<HitFlash>(
        ColourPalette::of(options.colour_vision).hit_flash,
        options.reduce_flashing ? REDUCED_HIT_FLASH_OPACITY : HIT_FLASH_OPACITY);
  // Started and not waited for, so the signal handler returns at once and the summary follows on
  // its own.
  start(_show_summary_after_hit());
}

engine::Task HUD::_show_summary_after_hit() {
  co_await tree().create_timer(HIT_SUMMARY_DELAY);
  if (!_game_over_label) co_return;
  // Built after the delay, so it shows the values and key bindings of the moment it appears.
  _game_over_label->set_text(game_over_summary(_services->game_state, _services->player_stats,
                                               _services->settings.bindings));
  _game_over_label->show();
}

void HUD::_on_level_cleared() {
  _stop_announcements();
  // Once open, the banner counts as an overlay, which hides the crosshair's aiming form and touch
  // controls and frees the pointer from the next frame on.
  if (_level_clear_banner) _level_clear_banner->open();
  const engine::SaveResult saved = _services->level_progress.save();
  if (auto* notice = get_node<SaveNotice>("SaveNotice")) notice->report(saved);
  _services->voice_over.play("level_clear");
}

void HUD::_report_late_save_failures() {
  auto* notice = get_node<SaveNotice>("SaveNotice");
  // Both files are asked each frame. The question comes before the test for the notice, so a
  // failure is taken even when there is nowhere to show it.
  for (const auto* path : {&_services->player_stats.path(), &_services->level_progress.path()})
    if (const auto failed = engine::take_late_save_failure(*path); failed && notice)
      notice->report(*failed);
}

// --- announcements

void HUD::show_progress_cue(const std::string& text) {
  // Each cue gets a label of its own, so cues in quick succession overlap instead of cutting each
  // other short.
  auto* cue = emplace_child<engine::Label>("ProgressCue", text);
  // The label crosses the screen over other controls and must not catch clicks meant for them.
  cue->set_mouse_filter(engine::MouseFilter::IGNORE);
  cue->add_theme_font_size_override("font_size", 28);
  cue->add_theme_color_override("font_color", {1.0f, 0.9f, 0.4f, 1.0f});
  cue->set_z_index(10);
  // Follows the font size override, because the minimum size depends on it; the centring below
  // then uses the final size.
  cue->set_size(cue->combined_minimum_size());
  const engine::UiSystem* ui = cue->ui_system();
  const glm::vec2 screen = ui ? ui->viewport_size() : engine::UiSystem::DEFAULT_VIEWPORT;
  // Half the screen less half the cue: on 1280 by 720, a cue of 120 by 40 starts at 580, 340.
  cue->set_position(screen * 0.5f - cue->size() * 0.5f);
  // The status line's global position is in pixels and is brought to layout units: 900 at a scale
  // of 1.5 becomes 600. With no line to fly to, the cue stays in place and just shrinks and fades.
  const glm::vec2 target = _level_status_label && ui
                               ? _level_status_label->global_position() / ui->content_scale()
                               : cue->position();

  auto tween = cue->create_tween();
  tween_position(*tween, cue, target, PROGRESS_CUE_DURATION)
      .set_trans(Transition::CUBIC)
      .set_ease(Ease::IN);
  tween->parallel();
  tween_scale(*tween, cue, 0.5f, PROGRESS_CUE_DURATION);
  tween->parallel();
  // The fade waits 0.24 seconds and takes 0.36, so it ends with the flight and the shrinking at
  // 0.6 while the text stays readable at first.
  tween_opacity(*tween, cue, 0.0f, PROGRESS_CUE_DURATION * 0.6)
      .set_delay(PROGRESS_CUE_DURATION * 0.4);
  // Not marked parallel, so it runs after the three tracks. The cue is queued for removal rather
  // than deleted inside its own tween's callback.
  tween->tween_callback([cue] { cue->queue_free(); });
}

engine::Task HUD::_pop_in(engine::Label* label, std::string text, float from_scale, float to_scale,
                          double seconds, engine::Ease ease) {
  // The text is taken by value, so it belongs to the coroutine and does not depend on the caller's
  // string.
  label->set_text(std::move(text));
  label->show();
  // The label may still carry the opacity and scale its last use ended with, so both are reset
  // before the tween starts from them.
  label->set_opacity(0.0f);
  label->set_scale(from_scale);
  auto intro = create_tween();
  intro->set_parallel();
  tween_opacity(*intro, label, 1.0f, seconds);
  tween_scale(*intro, label, to_scale, seconds).set_trans(Transition::BACK).set_ease(ease);
  // Both tracks take the same time, so the caller continues with the label fully opaque and at its
  // final scale.
  co_await *intro;
}

engine::Task HUD::show_wave_countdown(int wave_number, double duration) {
  engine::Label* label = _countdown_label;
  // Each wait may end after the round has: then the countdown is over too, and stays hidden.
  if (!label || !_announcing()) co_return;
  // Without services the label keeps the colour it was built with.
  if (_services)
    label->add_theme_color_override(
        "font_color", ColourPalette::of(_services->settings.options.colour_vision).countdown);
  co_await _pop_in(label, format_text("Wave %d incoming...", wave_number), 0.6f, 1.0f, 0.3,
                   Ease::IN_OUT);
  // Together with the 0.3 seconds of growing in, the announcement takes 0.7 seconds, which come on
  // top of the given duration.
  co_await tree().create_timer(0.4);
  if (!_announcing()) co_return;

  // Rounded up, and the duration is then shared evenly: 2.5 seconds count 3, 2, 1 at about 0.83
  // seconds each, so the count still ends on time. A duration of zero shows no numbers, which also
  // avoids dividing by zero.
  const int whole_seconds = static_cast<int>(std::ceil(duration));
  if (whole_seconds > 0) {
    const double per_number = duration / whole_seconds;
    for (int n = whole_seconds; n >= 1; --n) {
      label->set_text(std::to_string(n));
      // The number before this one faded to nothing and left the label enlarged, so both values
      // start over.
      label->set_opacity(1.0f);
      label->set_scale(0.4f);
      if (_services) _services->sound_effects.play("countdown_tick");
      auto pulse = create_tween();
      tween_scale(*pulse, label, 1.2f, per_number * 0.4)
          .set_trans(Transition::BACK)
          .set_ease(Ease::OUT);
      // The growth takes 0.4 of the number's share and this wait 0.6, so each number stands still
      // for a moment before it fades.
      co_await tree().create_timer(per_number * 0.6);
      if (!_announcing()) co_return;
      auto fade = create_tween();
      // The fade takes 0.35 of the share within a wait of 0.4. Ending early matters: a fade still
      // running would overwrite the opacity set for the next number.
      tween_opacity(*fade, label, 0.0f, per_number * 0.35);
      co_await tree().create_timer(per_number * 0.4);
      if (!_announcing()) co_return;
    }
  }
  label->hide();
}

// For wave 4 with 3 balls at a speed of 1.25, the text ends in "Balls x3, Speed x1.25!".
std::string HUD::wave_banner_text(int wave_number, int ball_count, double speed_multiplier) {
  return format_text("Wave %d \xE2\x80\x94 Balls x%d, Speed x%.2f!", wave_number, ball_count,
                     speed_multiplier);
}

engine::Task HUD::show_wave_banner(int wave_number, int ball_count, double speed_multiplier) {
  engine::Label* label = _wave_banner;
  if (!label || !_announcing()) co_return;
  // The banner takes over from the countdown, whose last number has had its say.
  set_shown(_countdown_label, false);
  // Grows past the resting size to 1.15, and the settling tween below brings it back to 1.
  co_await _pop_in(label, wave_banner_text(wave_number, ball_count, speed_multiplier), 0.5f, 1.15f,
                   0.25, Ease::OUT);
  if (!_announcing()) co_return;
  auto settle = create_tween();
  tween_scale(*settle, label, 1.0f, 0.15);
  // The settling runs inside this hold, so the banner is up for about 0.25 + 1.5 + 0.4 = 2.15
  // seconds.
  co_await tree().create_timer(BANNER_HOLD_DURATION);
  if (!_announcing()) co_return;
  {
    auto fade_out = create_tween();
    fade_out->set_parallel();
    tween_opacity(*fade_out, label, 0.0f, 0.4);
    tween_scale(*fade_out, label, 0.85f, 0.4);
    // The fade itself is awaited here, so the label is hidden only once it is fully transparent.
    co_await *fade_out;
  }
  if (!_announcing()) co_return;
  label->hide();
}

}  // namespace game
