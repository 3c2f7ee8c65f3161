#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/resources/saved_file.hpp"
#include "game/input_bindings.hpp"
#include "game/skins/colour_palette.hpp"

namespace game {

class GameState;

// When the on-screen stick and buttons show: on a device with a touch screen (one the
// system reports, or the first touch seen), on every device, or never.
enum class TouchControls { AUTOMATIC, ALWAYS, NEVER };

// The options of the Options screen, in plain values.
struct GameOptions {
  static constexpr float VOLUME_STEP = 0.1f;
  static constexpr float SENSITIVITY_MIN = 0.25f;
  static constexpr float SENSITIVITY_MAX = 3.0f;
  static constexpr float SENSITIVITY_STEP = 0.25f;
  static constexpr float FOV_MIN = 60.0f;
  static constexpr float FOV_MAX = 110.0f;
  static constexpr float FOV_STEP = 5.0f;
  static constexpr float INTERFACE_SIZE_MIN = 0.75f;
  static constexpr float INTERFACE_SIZE_MAX = 1.5f;
  static constexpr float INTERFACE_SIZE_STEP = 0.25f;

  float master_volume = 1.0f;  // each volume 0..1
  float music_volume = 1.0f;
  float effects_volume = 1.0f;
  // Times the camera rig's own sensitivity.
  float mouse_sensitivity = 1.0f;
  // The vertical look's speed against the horizontal's, for mouse, stick and touch alike.
  float vertical_sensitivity = 1.0f;
  bool invert_look = false;
  // The mouse turns the view with the pointer free as well, or only while it is captured.
  bool mouse_look_captured_only = false;
  // Sprint and duck are held, or switched on and off by each press of their key or button.
  bool toggle_sprint = false;
  bool toggle_duck = false;
  float field_of_view = 75.0f;  // vertical, degrees
  bool fullscreen = false;
  TouchControls touch_controls = TouchControls::AUTOMATIC;
  bool show_frame_time = false;
  // The words of each voice line at the bottom of the screen while it plays.
  bool captions = false;
  // No camera shake and no red flash at the screen's edge when hit.
  bool reduce_motion = false;
  // The ring's warning and fire and the hit cue stay under three flashes a second, softer.
  // Its default follows the desktop's wish for reduced motion, where it can be read.
  bool reduce_flashing = false;
  ColourVision colour_vision = ColourVision::DEFAULT;
  // Times the size the window alone gives the texts and buttons.
  float interface_size = 1.0f;

  bool operator==(const GameOptions&) const = default;

  // "Automatic", "Always" or "Never", as on the screen and in the file.
  static const char* touch_controls_name(TouchControls mode);
  // The next choice, round from the last to the first.
  static TouchControls next_touch_controls(TouchControls mode) {
    return static_cast<TouchControls>((static_cast<int>(mode) + 1) % 3);
  }
  // Whether the stick and buttons show, given whether the device has a touch screen.
  static bool shows_touch_controls(TouchControls mode, bool touch_screen) {
    return mode == TouchControls::ALWAYS || (mode == TouchControls::AUTOMATIC && touch_screen);
  }
};

// The player's choices (kept in GameState) and options, kept between runs in
// "settings.cfg" beside the records. Read once when created; save_if_changed() writes the
// file the moment anything in it differs from what was last read or written, atomically
// and with the records' handling of a damaged file. Without a file the game starts on its
// defaults, exactly as on a first start, and nothing is written until something changes.
class PlayerSettings {
 public:
  static constexpr const char* SAVE_PATH = "settings.cfg";

  // Without a data directory (an empty path) the settings live in memory only.
  // `reduced_motion_asked`: the desktop asks for reduced motion (the default of
  // "Reduce flashing").
  explicit PlayerSettings(const std::filesystem::path& data_dir, bool reduced_motion_asked = false);

  GameOptions options;
  InputBindings bindings;

  // Puts the loaded choices into the game state (and the options and bindings here). Values
  // that make no sense keep their defaults, with one line on standard error (and one for
  // each action whose bindings do not read).
  void apply_loaded(GameState& state);
  // Writes the file when the choices or options differ from the file's; true when written.
  // A failure to write is said in one line and tried again at the next change.
  bool save_if_changed(const GameState& state);

  // The file's content for these choices and options, and the way back. read_from returns
  // how many values it had to leave at their defaults.
  static engine::ConfigFile to_config(const GameState& state, const GameOptions& options,
                                      const InputBindings& bindings = {});
  static int read_from(const engine::ConfigFile& content, GameState& state, GameOptions& options);

 private:
  // What the file holds, in plain values: cheap to compare every frame, so that the text is
  // made only when one of them has changed.
  struct Kept {
    std::string difficulty, room_shape, room_size, room_skin, ball_skin, character, bot_style;
    bool music, first_person, faces_camera;
    GameOptions options;
    InputBindings bindings;
    bool operator==(const Kept&) const = default;
  };
  static Kept kept(const GameState& state, const GameOptions& options,
                   const InputBindings& bindings);
  static engine::ConfigFile to_config(const Kept& values);

  engine::SavedFile _file;
  engine::ConfigFile _loaded;  // as read at start, for apply_loaded
  // The text last read or written, to tell a change, and the values last looked at.
  std::string _saved_text;
  std::optional<Kept> _last_seen;
};

}  // namespace game
