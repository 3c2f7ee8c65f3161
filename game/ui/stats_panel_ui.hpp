#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class SceneTree;
}  // namespace engine

namespace game {

class PlayerStats;

// The records overlay, the HUD's child "StatsPanel": the all-time bests and one line per
// difficulty preset, filled from PlayerStats each time it opens.
class StatsPanelUI : public engine::Control {
 public:
  explicit StatsPanelUI(std::string name = "StatsPanel");

  engine::Signal<> back_pressed;

  // Fills the texts, shows the panel and focuses BackButton.
  void open();
  void close();

  static std::string all_time_line(const PlayerStats& stats);
  static std::string preset_line(const PlayerStats& stats, const std::string& preset_name);

 protected:
  void _ready() override;
  // The cancel key or button (Escape, B) of whatever inside has the focus means back.
  void _gui_input(engine::InputEvent& event) override;

 private:
  engine::Label* _all_time_label = nullptr;
  engine::Label* _easy_label = nullptr;
  engine::Label* _medium_label = nullptr;
  engine::Label* _hard_label = nullptr;
  engine::Button* _back_button = nullptr;
};

// The panel centred over a dimmed screen: a title, the four lines and BackButton. Hidden.
std::unique_ptr<StatsPanelUI> make_stats_panel(engine::SceneTree& tree);

}  // namespace game
