/*
 * Turns presses in the settings overlay into writes to GameState or into request signals, and
 * shows the state in captions and buttons. make_settings_panel creates the controls, _ready finds
 * them again by name and then wires them, so a renamed control has to change in each of these
 * places. Handlers do not touch the captions: refresh reads GameState on the next visible frame
 * and so also shows changes made elsewhere, such as by hotkeys. The choice rows pair button names
 * with preset names by index.
 */
#include "game/ui/settings_panel.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/actors/bot_skins.hpp"
#include "game/audio/voice_over.hpp"
#include "game/services.hpp"
#include "game/skins/ball_skins.hpp"
#include "game/skins/character_skins.hpp"
#include "game/skins/room_skins.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

// Entry i belongs to entry i of DIFFICULTY_NAMES, and the two arrays below pair with
// ROOM_SHAPE_NAMES and ROOM_SIZE_NAMES in the same way. The loops in _wire and add_choice_rows run
// over the preset names, so a new preset needs its button name here, at the same position.
const char* const DIFFICULTY_BUTTONS[] = {"EasyButton", "MediumButton", "HardButton"};
const char* const SHAPE_BUTTONS[] = {"ClassicButton", "CorridorButton", "OctagonButton"};
const char* const SIZE_BUTTONS[] = {"SmallButton", "MediumButton", "LargeButton", "HugeButton"};

// A missing button, or a missing row, leaves null entries instead of a shorter list, so index i
// still matches preset i. The search starts at the row because "MediumButton" is used in both the
// difficulty and the size row.
template <size_t N>
std::vector<engine::Button*> find_row(const engine::Control* row, const char* const (&names)[N]) {
  std::vector<engine::Button*> buttons;
  for (const char* n : names)
    buttons.push_back(row ? find_named<engine::Button>(*row, n) : nullptr);
  return buttons;
}

void set_text(engine::Label* label, const std::string& text) {
  // refresh calls this every visible frame, so an unchanged text is not set again.
  if (label && label->text() != text) label->set_text(text);
}

// Each button of a row shows itself pressed exactly when its name is the current one.
void show_choice(const std::vector<engine::Button*>& buttons, const std::vector<std::string>& names,
                 const std::string& current) {
  // A toggle button flips by itself when pressed. Setting the state from GameState each frame
  // presses the current choice again if the player clicked it off, and the no-signal setter keeps
  // this from counting as a press.
  for (size_t i = 0; i < buttons.size() && i < names.size(); ++i)
    if (buttons[i]) buttons[i]->set_pressed_no_signal(names[i] == current);
}

void on_press(engine::Button* button, const engine::LifetimeOwner& owner,
              std::function<void()> fn) {
  if (button) button->pressed.connect(owner, std::move(fn));
}

}  // namespace

SettingsPanel::SettingsPanel(std::string name) : OverlayPanel(std::move(name)) {}

GameState* SettingsPanel::_state() const {
  // Looked up on every call instead of being kept. The result is null outside the tree or without
  // Services, and the callers then do nothing or use a default.
  if (!is_inside_tree()) return nullptr;
  auto* services = tree().find<Services>();
  return services ? &services->game_state : nullptr;
}

int SettingsPanel::cycle_index(const std::vector<std::string>& names, const std::string& current,
                               int step) {
  if (names.empty()) return -1;
  const auto it = std::find(names.begin(), names.end(), current);
  const int index = it == names.end() ? 0 : static_cast<int>(it - names.begin());
  const int count = static_cast<int>(names.size());
  // In C++ the remainder of a negative number is negative, so count is added and the remainder
  // taken again. With 4 names, index 0 and step -1: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3, the
  // last name. From index 3, step +1 gives 4 % 4 = 0.
  return ((index + step) % count + count) % count;
}

std::vector<std::string> SettingsPanel::character_names(const engine::SceneTree& tree) {
  const auto* resources = tree.find<engine::Resources>();
  // An empty list makes cycle_index return -1, so the arrows then request nothing.
  if (!resources) return {};
  return CharacterSkins::list_names(*resources);
}

void SettingsPanel::_ready() {
  OverlayPanel::_ready();
  // This has to run before _wire, which indexes the button lists filled here.
  _find_controls();
  _wire();
}

void SettingsPanel::_find_controls() {
  _difficulty_label = find_named<engine::Label>(*this, "DifficultyLabel");
  _room_shape_label = find_named<engine::Label>(*this, "RoomShapeLabel");
  _room_size_label = find_named<engine::Label>(*this, "RoomSizeLabel");
  _character_label = find_named<engine::Label>(*this, "CharacterLabel");
  _ball_skin_label = find_named<engine::Label>(*this, "BallSkinLabel");
  _room_skin_label = find_named<engine::Label>(*this, "RoomSkinLabel");
  _bot_skin_label = find_named<engine::Label>(*this, "BotSkinLabel");
  // The two room rows are kept as controls as well, because refresh hides them together with their
  // labels.
  _room_shape_row = find_named<engine::Control>(*this, "RoomShapeButtons");
  _room_size_row = find_named<engine::Control>(*this, "RoomSizeButtons");
  _difficulty_buttons.buttons =
      find_row(find_named<engine::Control>(*this, "DifficultyButtons"), DIFFICULTY_BUTTONS);
  _room_shape_buttons.buttons = find_row(_room_shape_row, SHAPE_BUTTONS);
  _room_size_buttons.buttons = find_row(_room_size_row, SIZE_BUTTONS);
  _music_button = find_named<engine::Button>(*this, "MusicButton");
  _flip_facing_button = find_named<engine::Button>(*this, "FlipFacingButton");
}

void SettingsPanel::_wire() {
  // The lists have one entry per preset, so the index is in range; on_press skips an entry that is
  // null. Each handler holds its own copy of the name.
  for (size_t i = 0; i < DIFFICULTY_NAMES.size(); ++i)
    on_press(_difficulty_buttons.buttons[i], *this,
             [this, name = DIFFICULTY_NAMES[i]] { select_difficulty(name); });
  for (size_t i = 0; i < ROOM_SHAPE_NAMES.size(); ++i)
    on_press(_room_shape_buttons.buttons[i], *this,
             [this, name = ROOM_SHAPE_NAMES[i]] { select_room_shape(name); });
  for (size_t i = 0; i < ROOM_SIZE_NAMES.size(); ++i)
    on_press(_room_size_buttons.buttons[i], *this,
             [this, name = ROOM_SIZE_NAMES[i]] { select_room_size(name); });

  // Connects a pair of arrows to one cycling method, with -1 for the previous and +1 for the next
  // name. The method pointer is captured by value because the handlers outlive this call.
  const auto arrows = [this](const char* prev, const char* next,
                             void (SettingsPanel::*cycle)(int)) {
    on_press(find_named<engine::Button>(*this, prev), *this, [this, cycle] { (this->*cycle)(-1); });
    on_press(find_named<engine::Button>(*this, next), *this, [this, cycle] { (this->*cycle)(1); });
  };
  arrows("PrevCharacterButton", "NextCharacterButton", &SettingsPanel::_cycle_character);
  arrows("PrevBallSkinButton", "NextBallSkinButton", &SettingsPanel::_cycle_ball_skin);
  arrows("PrevRoomSkinButton", "NextRoomSkinButton", &SettingsPanel::_cycle_room_skin);
  arrows("PrevBotSkinButton", "NextBotSkinButton", &SettingsPanel::_cycle_bot_skin);

  on_press(_music_button, *this, [this] {
    if (GameState* s = _state()) s->set_music_enabled(!s->music_enabled);
  });
  on_press(_flip_facing_button, *this, [this] {
    if (GameState* s = _state()) s->character_faces_camera = !s->character_faces_camera;
  });
}

engine::Control* SettingsPanel::_initial_focus() const {
  const GameState* s = _state();
  const std::string preset = s ? s->difficulty_preset_name : "";
  // Any other preset name, or no state at all, falls to index 1, the Medium button. The size check
  // below covers a call before _ready has filled the list.
  const size_t index = preset == "Easy" ? 0 : preset == "Hard" ? 2 : 1;
  return _difficulty_buttons.buttons.size() > index ? _difficulty_buttons.buttons[index] : nullptr;
}

void SettingsPanel::select_difficulty(const std::string& preset_name) {
  if (GameState* s = _state()) s->set_difficulty_preset(preset_name);
}

void SettingsPanel::select_room_shape(const std::string& preset_name) {
  // GameState is left alone here. While the panel shows, the next refresh marks the old shape
  // again unless the receiver has stored the new one by then.
  room_shape_change_requested.emit(preset_name);
}

void SettingsPanel::select_room_size(const std::string& size_name) {
  room_size_change_requested.emit(size_name);
}

void SettingsPanel::_cycle_character(int step) {
  const GameState* s = _state();
  if (!s) return;
  const std::vector<std::string> names = character_names(tree());
  // The step starts from the name stored in GameState, not from the last one requested, so until
  // the request has been carried out a second press asks for the same character again.
  const int index = cycle_index(names, s->character_skin_name, step);
  if (index >= 0) character_skin_change_requested.emit(names[index]);
}

void SettingsPanel::_cycle_ball_skin(int step) {
  GameState* s = _state();
  // Resources are looked up only when there is a state, so the one check below covers both
  // pointers.
  const auto* resources = s ? tree().find<engine::Resources>() : nullptr;
  if (!resources) return;
  const std::vector<std::string> names = BallSkins::list_names(*resources);
  const int index = cycle_index(names, s->ball_skin_name, step);
  if (index < 0) return;
  // The name is stored before the signal goes out, so a receiver that reads GameState already
  // finds the new skin.
  s->set_ball_skin(names[index]);
  ball_skin_change_requested.emit(names[index]);
}

void SettingsPanel::_cycle_room_skin(int step) {
  const GameState* s = _state();
  const auto* resources = s ? tree().find<engine::Resources>() : nullptr;
  if (!resources) return;
  const std::vector<std::string> names = RoomSkins::list_names(*resources);
  const int index = cycle_index(names, s->room_skin_name, step);
  // Unlike the ball skin, the new name is only requested; storing it is left to the receiver.
  if (index >= 0) room_skin_change_requested.emit(names[index]);
}

void SettingsPanel::_cycle_bot_skin(int step) {
  GameState* s = _state();
  if (!s) return;
  const std::vector<std::string> names = BotSkins::list_names();
  s->set_bot_skin(names[cycle_index(names, s->bot_skin_name, step)]);
}

void SettingsPanel::refresh() {
  const GameState* s = _state();
  // Without a state the captions keep their last texts.
  if (!s) return;
  set_text(_difficulty_label, format_text("Difficulty: %s -- press 1/2/3 to change",
                                          s->difficulty_preset_name.c_str()));
  set_text(_room_shape_label,
           format_text("Room shape: %s -- press 4/5/6 to change", s->room_shape_name.c_str()));
  set_text(_room_size_label,
           format_text("Room size: %s -- press 7/8/9/0 to change", s->room_size_name.c_str()));
  set_text(_character_label, format_text("Character: %s -- use the arrows to change",
                                         s->character_skin_name.c_str()));
  set_text(_ball_skin_label,
           format_text("Ball skin: %s -- use the arrows to change", s->ball_skin_name.c_str()));
  set_text(_room_skin_label,
           format_text("Room skin: %s -- use the arrows to change", s->room_skin_name.c_str()));
  set_text(_bot_skin_label, format_text("Bot skin (Level 7): %s", s->bot_skin_name.c_str()));
  const char* music = s->music_enabled ? "Music: On" : "Music: Off";
  if (_music_button && _music_button->text() != music) _music_button->set_text(music);

  // In campaign mode the room's shape and size are not offered. Only the controls are hidden:
  // select_room_shape and select_room_size still emit when called.
  const bool room_rows = !s->campaign_mode;
  // The labels are cast because a braced list in a range-for needs one common element type, and
  // the rows are plain Control pointers.
  for (engine::Control* c : {static_cast<engine::Control*>(_room_shape_label), _room_shape_row,
                             static_cast<engine::Control*>(_room_size_label), _room_size_row})
    if (c) c->set_visible(room_rows);

  show_choice(_difficulty_buttons.buttons, DIFFICULTY_NAMES, s->difficulty_preset_name);
  show_choice(_room_shape_buttons.buttons, ROOM_SHAPE_NAMES, s->room_shape_name);
  show_choice(_room_size_buttons.buttons, ROOM_SIZE_NAMES, s->room_size_name);
}

// --- the scene

namespace {

using engine::Control;

// A caption with its two arrow buttons at the end of the line.
void add_arrow_line(const ScreenStyle& st, engine::Node& rows, const std::string& what) {
  // All names derive from `what`: "BallSkin" gives BallSkinLine, BallSkinLabel, BallSkinButtons,
  // PrevBallSkinButton and NextBallSkinButton. _find_controls and _wire look up the label and the
  // arrows by these names.
  auto* line = st.row(rows, what + "Line", 12);
  auto* label = st.label(*line, what + "Label", 18);
  // The label takes the spare width, which pushes the arrows to the end of the line.
  label->set_size_flags_horizontal(Control::SIZE_EXPAND_FILL);
  label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
  auto* arrows = st.row(*line, what + "Buttons", 8);
  st.button(*arrows, "Prev" + what + "Button", "\xE2\x97\x80", 18, {48, 40});
  st.button(*arrows, "Next" + what + "Button", "\xE2\x96\xB6", 18, {48, 40});
}

void add_choice_rows(const ScreenStyle& st, engine::Node& rows, const char* label_name,
                     const char* row_name, const std::vector<std::string>& names,
                     const char* const* button_names) {
  // The caption is created without a text; refresh writes it when the panel opens.
  st.label(rows, label_name, 18);
  auto* row = st.row(rows, row_name, 8);
  // button_names is a bare pointer without a length, so it must hold at least as many entries as
  // names.
  for (size_t i = 0; i < names.size(); ++i) st.toggle_button(*row, button_names[i], names[i]);
}

// A thin line between groups of rows.
void add_divider(engine::Node& rows, const std::string& name) {
  auto* line = rows.emplace_child<engine::ColorRect>(name, glm::vec4(1.0f, 1.0f, 1.0f, 0.08f));
  line->set_custom_minimum_size({0.0f, 1.0f});
  line->set_mouse_filter(engine::MouseFilter::IGNORE);
}

}  // namespace

std::unique_ptr<SettingsPanel> make_settings_panel(engine::SceneTree& /*tree*/) {
  const ScreenStyle st = ScreenStyle();
  auto panel = std::make_unique<SettingsPanel>();
  auto* rows = build_overlay(*panel, "Settings", 700.0f, 10.0f, true);

  add_choice_rows(st, *rows, "DifficultyLabel", "DifficultyButtons",
                  SettingsPanel::DIFFICULTY_NAMES, DIFFICULTY_BUTTONS);
  add_choice_rows(st, *rows, "RoomShapeLabel", "RoomShapeButtons", SettingsPanel::ROOM_SHAPE_NAMES,
                  SHAPE_BUTTONS);
  add_choice_rows(st, *rows, "RoomSizeLabel", "RoomSizeButtons", SettingsPanel::ROOM_SIZE_NAMES,
                  SIZE_BUTTONS);
  add_divider(*rows, "LooksDivider");
  // These words have to match the label and arrow names used in _find_controls and _wire; a new
  // line here needs a cycling method there.
  for (const char* what : {"Character", "BallSkin", "RoomSkin", "BotSkin"})
    add_arrow_line(st, *rows, what);
  add_divider(*rows, "SwitchesDivider");

  auto* switches = st.row(*rows, "Switches", 8);
  // "Music: Off" is only a starting text, since refresh replaces it from GameState at open(). The
  // facing button's text stays as given here.
  for (auto [name, text] : {std::pair{"MusicButton", "Music: Off"},
                            std::pair{"FlipFacingButton", "Turn the character round"}}) {
    auto* b = st.button(*switches, name, text, 18, {0, 44});
    b->set_size_flags_horizontal(Control::SIZE_EXPAND_FILL);
  }
  return panel;
}

}  // namespace game
