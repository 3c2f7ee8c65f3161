/*
 * Carries the player's choices, options and key bindings between the running game and a settings
 * file. Start-up has two steps: the constructor loads the file, then apply_loaded checks its
 * values and puts them in place. That has to come before the first save_if_changed, which would
 * otherwise find the saved text empty and write the defaults out. From then on save_if_changed
 * compares plain values with those last seen, and only on a difference builds the text and
 * compares it with the text last saved.
 */
#include "game/game_state/player_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/game_state/game_state.hpp"
#include "game/names.hpp"

namespace game {
namespace {

// The first section holds what lives in GameState, the second what lives in GameOptions.
constexpr const char* CHOICES = "choices";
constexpr const char* OPTIONS = "options";

// These three lists are the names accepted from the file for endless play. The match is exact, so
// "easy" counts as a repair and the current difficulty stays.
const std::vector<std::string> DIFFICULTIES{"Easy", "Medium", "Hard"};
const std::vector<std::string> SHAPES{"Classic", "Corridor", "Octagon"};
const std::vector<std::string> SIZES{"Small", "Medium", "Large", "Huge"};
// In the order of TouchControls.
const std::vector<std::string> TOUCH_CONTROLS{"Automatic", "Always", "Never"};

// Each reader leaves `value` as it is when the key is absent, and also, counting a repair,
// when the file holds something that makes no sense for it.
struct Reader {
  // A reference, so the content has to outlive the Reader.
  const engine::ConfigFile& content;
  int repairs = 0;

  const engine::ConfigFile::Value* find(const char* section, const char* key) {
    return content.get_value(section, key);
  }
  // Without an allowed list, a name passes on its form alone. Whether a skin of that name exists
  // is not checked here, so the setters have to cope with one that does not.
  void name(const char* section, const char* key, std::string& value,
            const std::vector<std::string>* allowed = nullptr) {
    const auto* v = find(section, key);
    if (!v) return;
    const auto* s = std::get_if<std::string>(v);
    // A name is one folder of the content: never a path that leads elsewhere.
    const bool ok = s && !s->empty() && s->size() <= 200 && *s != "." && *s != ".." &&
                    s->find_first_of("/\\") == std::string::npos &&
                    (!allowed || std::find(allowed->begin(), allowed->end(), *s) != allowed->end());
    if (ok) {
      value = *s;
    } else {
      ++repairs;
    }
  }
  void flag(const char* section, const char* key, bool& value) {
    const auto* v = find(section, key);
    if (!v) return;
    const auto* i = std::get_if<int64_t>(v);
    // Just the integers 0 and 1 are taken: a 2, a real number or a text counts as a repair.
    if (i && (*i == 0 || *i == 1)) {
      value = *i == 1;
    } else {
      ++repairs;
    }
  }
  void touch_controls(const char* section, const char* key, TouchControls& value) {
    const auto* v = find(section, key);
    if (!v) return;
    const auto* s = std::get_if<std::string>(v);
    const auto* i = std::get_if<int64_t>(v);
    // The end iterator stands both for an unknown name and for a value that is no text, so both go
    // on to the integer check below.
    const auto named = s ? std::find(TOUCH_CONTROLS.begin(), TOUCH_CONTROLS.end(), *s)
                         : TOUCH_CONTROLS.end();
    if (named != TOUCH_CONTROLS.end()) {
      // The position in the list becomes the enum value, so both have to keep the same order:
      // "Always" at index 1 gives ALWAYS. The integer 1, by contrast, gives AUTOMATIC below.
      value = static_cast<TouchControls>(named - TOUCH_CONTROLS.begin());
    } else if (i && (*i == 0 || *i == 1)) {
      // Files of before the automatic choice: "on" was the default then, not a choice.
      value = *i == 1 ? TouchControls::AUTOMATIC : TouchControls::NEVER;
    } else {
      ++repairs;
    }
  }
  void colour_vision(const char* section, const char* key, ColourVision& value) {
    const auto* v = find(section, key);
    if (!v) return;
    const auto* s = std::get_if<std::string>(v);
    const std::optional<ColourVision> named = s ? ColourPalette::named(*s) : std::nullopt;
    if (named) {
      value = *named;
    } else {
      ++repairs;
    }
  }
  void real(const char* section, const char* key, float& value, float lo, float hi) {
    // Checked first, so that an absent key is not counted as a repair by the NaN fallback below.
    if (!find(section, key)) return;
    const double r = content.get_real(section, key, std::nan(""));
    // NaN fails this check, so a fallback from get_real ends as a repair. A number out of range is
    // refused, not clamped: a volume of 1.5 leaves the volume as it was instead of setting it to
    // 1.
    if (std::isfinite(r) && r >= lo && r <= hi) {
      value = static_cast<float>(r);
    } else {
      ++repairs;
    }
  }
};

}  // namespace

// The mode is used as an index, so it has to be one of the three enumerators. The pointer belongs
// to the constant list and stays valid as long as that does.
const char* GameOptions::touch_controls_name(TouchControls mode) {
  return TOUCH_CONTROLS[static_cast<size_t>(mode)].c_str();
}

PlayerSettings::PlayerSettings(const std::filesystem::path& data_dir, bool reduced_motion_asked)
    : _file(data_dir.empty() ? data_dir : data_dir / SAVE_PATH) {
  // Set before the file's values are applied: a stored reduce_flashing then overrides the
  // desktop's wish, and a file without that key leaves it in force.
  options.reduce_flashing = reduced_motion_asked;
  // The content is only held here, because placing its choices takes a GameState, which
  // apply_loaded receives.
  _loaded = _file.load();
}

void PlayerSettings::apply_loaded(GameState& state) {
  if (const int repairs = read_from(_loaded, state, options))
    std::fprintf(stderr, "dodgeroom: %d value(s) in %s made no sense and keep their defaults\n",
                 repairs, _file.path().c_str());
  for (const std::string& problem : bindings.read_from(_loaded))
    std::fprintf(stderr, "dodgeroom: %s: %s\n", _file.path().c_str(), problem.c_str());
  // What is in effect now counts as saved: a first start writes nothing until a change.
  _saved_text = to_config(state, options, bindings).to_text();
}

// Each value starts from what the state or the options hold at the call, so the "default" kept for
// an absent or senseless key is the caller's current value. The bindings are not read here;
// apply_loaded reads them from the same content.
int PlayerSettings::read_from(const engine::ConfigFile& content, GameState& state,
                              GameOptions& options) {
  Reader r{content};
  // The endless choices: a level sets its own room and difficulty when it starts.
  std::string difficulty = state.saved_endless_difficulty_preset_name;
  std::string shape = state.saved_endless_room_shape_name;
  std::string size = state.saved_endless_room_size_name;
  r.name(CHOICES, "difficulty", difficulty, &DIFFICULTIES);
  r.name(CHOICES, "room_shape", shape, &SHAPES);
  r.name(CHOICES, "room_size", size, &SIZES);
  // The set-aside names are stored as well as the active ones, since kept() takes the set-aside
  // ones while campaign_mode is on.
  state.saved_endless_difficulty_preset_name = difficulty;
  state.saved_endless_room_shape_name = shape;
  state.saved_endless_room_size_name = size;
  state.set_difficulty_preset(difficulty);
  state.set_room_shape(shape);
  state.set_room_size(size);

  std::string room_skin = state.room_skin_name, ball_skin = state.ball_skin_name,
              character = state.character_skin_name, bot_style = state.bot_skin_name;
  r.name(CHOICES, "room_skin", room_skin);
  r.name(CHOICES, "ball_skin", ball_skin);
  r.name(CHOICES, "character", character);
  // Of these four names, this one alone is checked against a fixed list.
  r.name(CHOICES, "bot_style", bot_style, &BotStyleNames::ALL);
  state.set_room_skin(room_skin);
  state.set_ball_skin(ball_skin);
  state.set_character_skin(character);
  state.set_bot_skin(bot_style);

  bool music = state.music_enabled;
  r.flag(CHOICES, "music", music);
  // The setter runs only on a real difference, so reading the same value again does not trigger
  // whatever it does.
  if (music != state.music_enabled) state.set_music_enabled(music);
  bool first_person = state.view_mode == ViewMode::FIRST_PERSON;
  r.flag(CHOICES, "first_person", first_person);
  // Anything but first person becomes third person here, since the file holds only a flag.
  state.view_mode = first_person ? ViewMode::FIRST_PERSON : ViewMode::THIRD_PERSON;
  r.flag(CHOICES, "faces_camera", state.character_faces_camera);

  r.real(OPTIONS, "master_volume", options.master_volume, 0.0f, 1.0f);
  r.real(OPTIONS, "music_volume", options.music_volume, 0.0f, 1.0f);
  r.real(OPTIONS, "effects_volume", options.effects_volume, 0.0f, 1.0f);
  r.real(OPTIONS, "mouse_sensitivity", options.mouse_sensitivity, GameOptions::SENSITIVITY_MIN,
         GameOptions::SENSITIVITY_MAX);
  r.real(OPTIONS, "vertical_sensitivity", options.vertical_sensitivity,
         GameOptions::SENSITIVITY_MIN, GameOptions::SENSITIVITY_MAX);
  r.flag(OPTIONS, "invert_look", options.invert_look);
  r.flag(OPTIONS, "mouse_look_captured_only", options.mouse_look_captured_only);
  r.flag(OPTIONS, "toggle_sprint", options.toggle_sprint);
  r.flag(OPTIONS, "toggle_duck", options.toggle_duck);
  r.real(OPTIONS, "field_of_view", options.field_of_view, GameOptions::FOV_MIN,
         GameOptions::FOV_MAX);
  r.flag(OPTIONS, "fullscreen", options.fullscreen);
  r.touch_controls(OPTIONS, "touch_controls", options.touch_controls);
  r.flag(OPTIONS, "show_frame_time", options.show_frame_time);
  r.flag(OPTIONS, "captions", options.captions);
  r.flag(OPTIONS, "reduce_motion", options.reduce_motion);
  r.flag(OPTIONS, "reduce_flashing", options.reduce_flashing);
  r.colour_vision(OPTIONS, "colour_vision", options.colour_vision);
  // The range is checked before the rounding below. Both ends are multiples of the step, so
  // rounding cannot leave the range: 0.8 / 0.25 = 3.2 rounds to 3 and gives 0.75, and 1.4 gives
  // 1.5.
  r.real(OPTIONS, "interface_size", options.interface_size, GameOptions::INTERFACE_SIZE_MIN,
         GameOptions::INTERFACE_SIZE_MAX);
  // A size between the steps is taken as the nearest step.
  options.interface_size =
      std::round(options.interface_size / GameOptions::INTERFACE_SIZE_STEP) *
      GameOptions::INTERFACE_SIZE_STEP;
  return r.repairs;
}

PlayerSettings::Kept PlayerSettings::kept(const GameState& state, const GameOptions& options,
                                          const InputBindings& bindings) {
  // The endless choices: while a level is played, the ones it set aside.
  const bool level = state.campaign_mode;
  // The values go into Kept by position. The first seven are all strings, so two swapped lines
  // would still compile and store one name under the other's key.
  return {level ? state.saved_endless_difficulty_preset_name : state.difficulty_preset_name,
          level ? state.saved_endless_room_shape_name : state.room_shape_name,
          level ? state.saved_endless_room_size_name : state.room_size_name,
          state.room_skin_name,
          state.ball_skin_name,
          state.character_skin_name,
          state.bot_skin_name,
          state.music_enabled,
          state.view_mode == ViewMode::FIRST_PERSON,
          state.character_faces_camera,
          options,
          bindings};
}

engine::ConfigFile PlayerSettings::to_config(const GameState& state, const GameOptions& options,
                                             const InputBindings& bindings) {
  return to_config(kept(state, options, bindings));
}

// The sections and keys here have to match those in read_from. A key renamed on one side alone
// would read back as absent and quietly keep its default.
engine::ConfigFile PlayerSettings::to_config(const Kept& k) {
  engine::ConfigFile c;
  c.set_value(CHOICES, "difficulty", k.difficulty);
  c.set_value(CHOICES, "room_shape", k.room_shape);
  c.set_value(CHOICES, "room_size", k.room_size);
  c.set_value(CHOICES, "room_skin", k.room_skin);
  c.set_value(CHOICES, "ball_skin", k.ball_skin);
  c.set_value(CHOICES, "character", k.character);
  c.set_value(CHOICES, "bot_style", k.bot_style);
  // Written as an int64_t because that is the type Reader::flag looks for.
  auto flag = [](bool b) { return int64_t{b ? 1 : 0}; };
  // The options lie on grids of steps: written as the short decimals they are.
  auto real = [](float v) { return std::round(double{v} * 10000.0) / 10000.0; };
  const GameOptions& o = k.options;
  c.set_value(CHOICES, "music", flag(k.music));
  c.set_value(CHOICES, "first_person", flag(k.first_person));
  c.set_value(CHOICES, "faces_camera", flag(k.faces_camera));
  // A float widened to double shows its error: 0.7f is about 0.69999999. Times 10000 and rounded
  // it is 7000, and divided again it is written as 0.7.
  c.set_value(OPTIONS, "master_volume", real(o.master_volume));
  c.set_value(OPTIONS, "music_volume", real(o.music_volume));
  c.set_value(OPTIONS, "effects_volume", real(o.effects_volume));
  c.set_value(OPTIONS, "mouse_sensitivity", real(o.mouse_sensitivity));
  c.set_value(OPTIONS, "vertical_sensitivity", real(o.vertical_sensitivity));
  c.set_value(OPTIONS, "invert_look", flag(o.invert_look));
  c.set_value(OPTIONS, "mouse_look_captured_only", flag(o.mouse_look_captured_only));
  c.set_value(OPTIONS, "toggle_sprint", flag(o.toggle_sprint));
  c.set_value(OPTIONS, "toggle_duck", flag(o.toggle_duck));
  c.set_value(OPTIONS, "field_of_view", real(o.field_of_view));
  c.set_value(OPTIONS, "fullscreen", flag(o.fullscreen));
  // Written as its name, which Reader::touch_controls looks up in the same list, so it cannot be
  // taken for an older file's 0 or 1.
  c.set_value(OPTIONS, "touch_controls", GameOptions::touch_controls_name(o.touch_controls));
  c.set_value(OPTIONS, "show_frame_time", flag(o.show_frame_time));
  c.set_value(OPTIONS, "captions", flag(o.captions));
  c.set_value(OPTIONS, "reduce_motion", flag(o.reduce_motion));
  c.set_value(OPTIONS, "reduce_flashing", flag(o.reduce_flashing));
  // ColourPalette::named has to recognise this name for the choice to survive a restart.
  c.set_value(OPTIONS, "colour_vision", std::string(ColourPalette::name(o.colour_vision)));
  c.set_value(OPTIONS, "interface_size", real(o.interface_size));
  k.bindings.write_to(c);
  return c;
}

bool PlayerSettings::save_if_changed(const GameState& state) {
  Kept now = kept(state, options, bindings);
  // Before the first call _last_seen is empty and equals nothing, so the text is built at least
  // once.
  if (_last_seen == now) return false;
  const engine::ConfigFile content = to_config(now);
  // Moved only after the content has been made from it.
  _last_seen = std::move(now);
  std::string text = content.to_text();
  // The text can match although the values were new: on the first call after loading, or when a
  // number moved by less than the four decimals written. Without a data directory _saved_text
  // stays as it was.
  if (text == _saved_text || _file.path().empty()) return false;
  // A failed write is tried again at the next change, never every frame.
  _saved_text = std::move(text);
  return static_cast<bool>(_file.save(content));
}

}  // namespace game
