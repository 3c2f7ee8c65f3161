/*
 * Runs the start screen: it finds its controls by name, wires them up, lists the levels and sends
 * the player into the arena as an endless or a campaign round. The choice travels through the
 * shared GameState, which is filled in before the scene change is asked for. choose_level puts the
 * endless room choices aside and start_endless brings them back, so the two must agree on the
 * saved fields and on campaign_mode.
 */
#include "game/ui/home_screen.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "game/autoplay/autoplayer.hpp"
#include "game/campaign/level_objective_factory.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/services.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {

HomeScreen::HomeScreen(std::string name) : engine::Control(std::move(name)) {}

// Null outside the tree or when no Services node is found; the callers test for it and then do
// nothing, or leave their texts alone.
Services* HomeScreen::_services() const {
  return is_inside_tree() ? tree().find<Services>() : nullptr;
}

std::string HomeScreen::level_caption(const LevelDefinition& level, bool unlocked, bool cleared) {
  // Cleared is tested first, so a cleared level shows that suffix even if it counts as locked.
  if (cleared) return level.display_name + CLEARED_SUFFIX;
  if (!unlocked) return level.display_name + LOCKED_SUFFIX;
  return level.display_name;
}

// Gives two lines, the goal and then the room and difficulty. build_level_list replaces the first
// line for a locked level, so the goal has to stay a single line ended by the first line break.
std::string HomeScreen::level_summary(const LevelDefinition& level,
                                      const std::string& bot_skin_name) {
  std::string bots = BotSkins::plural_label(bot_skin_name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII letters can have.
  for (char& c : bots) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string goal = level_objective_goal(level.objective_type, level.target_value, bots);
  return format_text("%s\n%s room, %s  \xC2\xB7  %s", goal.c_str(), level.room_shape_name.c_str(),
                     level.room_size_name.c_str(), level.difficulty_preset_name.c_str());
}

void HomeScreen::_show_level_info(const std::string& text) {
  if (_level_info) _level_info->set_text(text);
}

void HomeScreen::_ready() {
  // The pointer may still be held from the round that led here.
  tree().input().set_mouse_mode(engine::MouseMode::VISIBLE);
  // A control the scene lacks comes back null and is passed over below, so the screen works with
  // part of its controls.
  _music_button = find_named<engine::Button>(*this, "MusicButton");
  _endless_button = find_named<engine::Button>(*this, "EndlessButton");
  _level_list = find_named<engine::Control>(*this, "LevelList");
  _exit_button = find_named<engine::Button>(*this, "ExitButton");
  _level_info = find_named<engine::Label>(*this, "LevelInfoLabel");
  auto* options_button = find_named<engine::Button>(*this, "OptionsButton");
  // The options panel is opened and closed from here. Focus returns to the button that opened it,
  // so keyboard and gamepad players carry on from where they were.
  if (auto* options = find_named<OptionsPanel>(*this, "OptionsPanel"); options && options_button) {
    options_button->pressed.connect(*this, [options] { options->open(); });
    options->back_pressed.connect(*this, [options, options_button] {
      options->close();
      options_button->grab_focus();
    });
  }

  Services* services = _services();
  if (services && services->game_state.music_enabled) services->music_player.play_theme();
  _update_music_caption();
  if (_music_button) _music_button->pressed.connect(*this, [this] { _toggle_music(); });
  if (_endless_button) _endless_button->pressed.connect(*this, [this] { start_endless(); });
  if (_exit_button) _exit_button->pressed.connect(*this, [this] { tree().quit(); });
  // Needs _level_list and _level_info from the lookups above: the list fills the first and writes
  // the opening text to the second.
  build_level_list();
  // Half a unit of slack: a window of the design's shape may come out a hair short.
  resized.connect(*this, [this] { _set_compact(size().y < COMPACT_BELOW_HEIGHT - 0.5f); });
  if (_endless_button) _endless_button->grab_focus();
  // Everything above is in place; the switch itself waits for the end of the frame.
  if (tree().os().has_user_arg(AUTOSTART_ARG) || tree().os().has_user_arg(Autoplayer::ARG))
    start_endless();
}

// Sets both states in full, so a window made taller again gets everything back. On a low window
// the levels stand in two columns, and the texts that can be spared are hidden.
void HomeScreen::_set_compact(bool compact) {
  if (auto* title = find_named<engine::Label>(*this, "TitleLabel"))
    title->add_theme_font_size_override("font_size",
                                        compact ? COMPACT_TITLE_FONT_SIZE : TITLE_FONT_SIZE);
  if (auto* sides = find_named<engine::HBoxContainer>(*this, "Sides"))
    sides->set_separation(compact ? COMPACT_SIDES_SEPARATION : SIDES_SEPARATION);
  if (auto* list = find_named<engine::GridContainer>(*this, "LevelList"))
    list->set_columns(compact ? 2 : 1);
  for (const char* name :
       {"TaglineLabel", "HintLabel", "ControlsGap", "ControlsCaption", "ControlsLabel"})
    if (auto* c = find_named<engine::Control>(*this, name)) c->set_visible(!compact);
}

void HomeScreen::_update_music_caption() {
  const Services* services = _services();
  if (_music_button && services)
    _music_button->set_text(services->game_state.music_enabled ? "Music: On" : "Music: Off");
}

// The caption is read back from the state after the change, so it shows what was stored.
void HomeScreen::_toggle_music() {
  if (Services* services = _services()) {
    GameState& state = services->game_state;
    state.set_music_enabled(!state.music_enabled);
  }
  _update_music_caption();
}

// Rebuilds the buttons from the presets and the player's progress, and picks the text that the
// info line opens with.
void HomeScreen::build_level_list() {
  if (!_level_list) return;
  // The walk by index relies on queue_free leaving a child in place until later; taking it out at
  // once would shift the rest and skip some. Children that aren't controls are kept.
  for (size_t i = 0; i < _level_list->child_count(); ++i)
    if (dynamic_cast<engine::Control*>(_level_list->child(i))) _level_list->child(i)->queue_free();

  const Services* services = _services();
  if (!services) return;
  const std::vector<std::string> ids = LevelPresets::ordered_ids();
  const LevelProgress& progress = services->level_progress;
  std::string first_info;
  const LevelDefinition* previous = nullptr;
  for (const LevelDefinition& level : LevelPresets::LEVELS) {
    const bool unlocked = LevelPresets::is_unlocked(level.id, ids, progress.cleared_level_ids);
    const bool cleared = progress.is_cleared(level.id);
    auto* b = _level_list->emplace_child<engine::Button>(level.id,
                                                         level_caption(level, unlocked, cleared));
    b->set_custom_minimum_size({0.0f, LEVEL_BUTTON_MIN_HEIGHT});
    b->add_theme_font_size_override("font_size", 19);
    // A locked button has no press handler either, but hovering over it still shows how to unlock
    // it.
    b->set_disabled(!unlocked);
    // A locked level is skipped by keyboard and gamepad navigation.
    b->set_focus_mode(unlocked ? engine::FocusMode::ALL : engine::FocusMode::NONE);
    // The id is copied into the handler, which runs long after this loop has ended; the info text
    // below is copied for the same reason.
    if (unlocked) b->pressed.connect(*this, [this, id = level.id] { start_level(id); });

    std::string info = level_summary(level, services->game_state.bot_skin_name);
    // The goal line gives way to the unlock hint and the room line stays: after a level named A, a
    // locked one reads "Clear A to unlock" and then its own room. The first level has no previous
    // one, so it would keep its goal.
    if (!unlocked && previous)
      info = format_text("Clear %s to unlock\n", previous->display_name.c_str()) +
             info.substr(info.find('\n') + 1);
    // The line starts on the first level still to be cleared.
    if (first_info.empty() && unlocked && !cleared) first_info = info;
    b->focus_entered.connect(*this, [this, info] { _show_level_info(info); });
    b->mouse_entered.connect(*this, [this, info] { _show_level_info(info); });
    // Points into the presets' own list, not at a copy, so it stays valid in the next round of the
    // loop.
    previous = &level;
  }
  // All cleared: the line tells of the first level, so it never stands empty.
  _show_level_info(first_info.empty() ? level_summary(LevelPresets::LEVELS.front()) : first_info);
}

// Brings back the room and difficulty from before the campaign, since the current ones may be a
// level's. Clearing campaign_mode lets the next choose_level save them afresh.
void HomeScreen::start_endless() {
  Services* services = _services();
  if (!services) return;
  GameState& state = services->game_state;
  state.campaign_mode = false;
  state.set_room_shape(state.saved_endless_room_shape_name);
  state.set_room_size(state.saved_endless_room_size_name);
  state.set_difficulty_preset(state.saved_endless_difficulty_preset_name);
  tree().change_scene(ARENA_SCENE_PATH);
}

void HomeScreen::start_level(const std::string& level_id) {
  Services* services = _services();
  if (!services) return;
  choose_level(services->game_state, level_id);
  tree().change_scene(ARENA_SCENE_PATH);
}

// Writes a level's room, size and difficulty into the state and marks it as a campaign round. It
// touches nothing but the state it is given, so it needs no scene tree.
void HomeScreen::choose_level(GameState& state, const std::string& level_id) {
  // Saved only on the way from endless into the campaign, and before the setters below overwrite
  // the values. With a player's own room X, starting level A saves X; going on to level B must not
  // save A's room over it, and a later endless round gets X back.
  if (!state.campaign_mode) {
    state.saved_endless_room_shape_name = state.room_shape_name;
    state.saved_endless_room_size_name = state.room_size_name;
    state.saved_endless_difficulty_preset_name = state.difficulty_preset_name;
  }
  // An id that the presets don't know gives the room values of a default LevelDefinition.
  const LevelDefinition level = LevelPresets::get_level(level_id).value_or(LevelDefinition{});
  state.set_room_shape(level.room_shape_name);
  state.set_room_size(level.room_size_name);
  state.set_difficulty_preset(level.difficulty_preset_name);
  // Set after the test at the top, which needs the old value to tell whether the current room was
  // the player's own.
  state.campaign_mode = true;
  state.selected_level_id = level_id;
}

}  // namespace game
