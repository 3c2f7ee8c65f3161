#pragma once
#include <memory>
#include <string>

#include "engine/ui/control.hpp"
#include "game/actors/bot_skins.hpp"

namespace engine {
class Button;
class Control;
class Label;
class SceneTree;
}  // namespace engine

namespace game {

class GameState;
class Services;
struct LevelDefinition;

// The first screen and the one every round returns to: endless play, the campaign's
// levels with their locks and marks, the music switch and the way out. It keeps nothing
// of its own; it is built anew at each arrival, so the list shows the latest progress.
//
// Its controls come from make_home_scene under these names: MusicButton, EndlessButton,
// LevelList (which receives one button per level), ExitButton, and LevelInfoLabel, which
// tells what the level under the pointer or the focus asks for.
class HomeScreen : public engine::Control {
 public:
  static constexpr const char* SCENE_NAME = "home";
  static constexpr const char* ARENA_SCENE_PATH = "arena_enclosed";
  static constexpr const char* LOCKED_SUFFIX = " (locked)";
  static constexpr const char* CLEARED_SUFFIX = " \xE2\x9C\x93";
  static constexpr const char* AUTOSTART_ARG = "--autostart";
  static constexpr float LEVEL_BUTTON_MIN_HEIGHT = 48.0f;
  static constexpr int TITLE_FONT_SIZE = 60;
  static constexpr float SIDES_SEPARATION = 40.0f;
  // Below this height in layout units the screen takes its compact form: a smaller title,
  // no tagline, hint or key list, the sides of the menu closer and the levels in two
  // columns, so that it fits the smallest layout whole.
  static constexpr float COMPACT_BELOW_HEIGHT = 720.0f;
  static constexpr int COMPACT_TITLE_FONT_SIZE = 40;
  static constexpr float COMPACT_SIDES_SEPARATION = 24.0f;
  // The band along the bottom that holds the Exit button and the hint, free of the menu.
  static constexpr float BOTTOM_BAND = 80.0f;

  explicit HomeScreen(std::string name = "HomeScreen");

  // A level's caption: its name, then the cleared mark, else the lock, else nothing.
  static std::string level_caption(const LevelDefinition& level, bool unlocked, bool cleared);
  // What a level asks for and where it is played, for the line under the list. The bots
  // level names the chosen bot style.
  static std::string level_summary(const LevelDefinition& level,
                                   const std::string& bot_skin_name = BotSkins::DEFAULT_NAME);

  // Endless play on the saved endless choices.
  void start_endless();
  // A campaign level, by its id; the endless choices are kept when coming from endless.
  void start_level(const std::string& level_id);
  // Writes a level's room, preset and id into the round's state, as starting it does.
  static void choose_level(GameState& state, const std::string& level_id);
  // One button per level, replacing what the list held.
  void build_level_list();

 protected:
  void _ready() override;

 private:
  Services* _services() const;
  void _update_music_caption();
  void _toggle_music();
  void _show_level_info(const std::string& text);
  void _set_compact(bool compact);

  engine::Button* _music_button = nullptr;
  engine::Button* _endless_button = nullptr;
  engine::Control* _level_list = nullptr;
  engine::Button* _exit_button = nullptr;
  engine::Label* _level_info = nullptr;
};

}  // namespace game
