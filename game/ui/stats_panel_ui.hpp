#pragma once
#include <memory>
#include <string>

#include "game/ui/overlay_panel.hpp"

namespace engine {
class SceneTree;
}  // namespace engine

namespace game {

class PlayerStats;

// The records overlay, the HUD's child "StatsPanel": the all-time bests and one line per
// difficulty preset, filled from PlayerStats each time it opens.
class StatsPanelUI : public OverlayPanel {
 public:
  explicit StatsPanelUI(std::string name = "StatsPanel");

  static std::string all_time_line(const PlayerStats& stats);
  static std::string preset_line(const PlayerStats& stats, const std::string& preset_name);

 protected:
  // The records do not change while the overlay shows: they are written at each open only.
  void _on_open() override;
};

// The overlay with the four lines. Hidden.
std::unique_ptr<StatsPanelUI> make_stats_panel(engine::SceneTree& tree);

}  // namespace game
