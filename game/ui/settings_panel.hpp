#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/ui/overlay_panel.hpp"

namespace engine {
class Button;
class Label;
class SceneTree;
}  // namespace engine

namespace game {

class GameState;

// The in-round settings overlay, the HUD's child "SettingsPanel". Its captions and button
// states are read from GameState every frame while it shows; it keeps nothing itself.
// What it can apply at once (difficulty, ball skin, bot style, music, facing) it writes
// into GameState; what needs the room or the player rebuilt it asks for with a signal
// that the HUD forwards to the arena.
//
// Its controls come from make_settings_panel under the names below, nested as the
// builder likes; any of them may be missing.
class SettingsPanel : public OverlayPanel {
 public:
  static inline const std::vector<std::string> DIFFICULTY_NAMES{"Easy", "Medium", "Hard"};
  static inline const std::vector<std::string> ROOM_SHAPE_NAMES{"Classic", "Corridor", "Octagon"};
  static inline const std::vector<std::string> ROOM_SIZE_NAMES{"Small", "Medium", "Large", "Huge"};

  explicit SettingsPanel(std::string name = "SettingsPanel");

  engine::Signal<std::string> character_skin_change_requested;  // character name
  engine::Signal<std::string> room_shape_change_requested;      // preset name
  engine::Signal<std::string> room_size_change_requested;       // size name
  engine::Signal<std::string> room_skin_change_requested;       // skin name
  engine::Signal<std::string> ball_skin_change_requested;       // skin name

  // These work whether the panel shows or not (the HUD's hotkeys use them).
  void select_difficulty(const std::string& preset_name);
  void select_room_shape(const std::string& preset_name);
  void select_room_size(const std::string& size_name);

  // The position `step` away from `current` in `names`, wrapping round both ways; a
  // current name that is not in the list counts as the first. -1 for an empty list.
  static int cycle_index(const std::vector<std::string>& names, const std::string& current,
                         int step);
  // The characters: the sorted names of the character folders.
  static std::vector<std::string> character_names(const engine::SceneTree& tree);

  // Writes every caption and button state from GameState (each frame while shown).
  void refresh();

 protected:
  void _ready() override;
  void _refresh() override { refresh(); }
  // The current difficulty's button.
  engine::Control* _initial_focus() const override;

 private:
  struct ChoiceRow {
    std::vector<engine::Button*> buttons;  // in the order of the row's names
  };
  GameState* _state() const;
  void _find_controls();
  void _wire();
  void _cycle_character(int step);
  void _cycle_ball_skin(int step);
  void _cycle_room_skin(int step);
  void _cycle_bot_skin(int step);

  engine::Label* _difficulty_label = nullptr;
  engine::Label* _room_shape_label = nullptr;
  engine::Label* _room_size_label = nullptr;
  engine::Label* _character_label = nullptr;
  engine::Label* _ball_skin_label = nullptr;
  engine::Label* _room_skin_label = nullptr;
  engine::Label* _bot_skin_label = nullptr;
  engine::Control* _room_shape_row = nullptr;
  engine::Control* _room_size_row = nullptr;
  ChoiceRow _difficulty_buttons;
  ChoiceRow _room_shape_buttons;
  ChoiceRow _room_size_buttons;
  engine::Button* _music_button = nullptr;
  engine::Button* _flip_facing_button = nullptr;
};

// The overlay with a close button and all its rows. Hidden until opened.
std::unique_ptr<SettingsPanel> make_settings_panel(engine::SceneTree& tree);

}  // namespace game
