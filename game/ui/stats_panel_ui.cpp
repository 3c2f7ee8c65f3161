/*
 * Builds the records overlay and fills in its text. make_stats_panel creates the labels under
 * fixed names without any records, and _on_open finds them again by those names and writes the
 * text, so a name changed in one place must change in the other. The two line functions turn a
 * PlayerStats into text and touch no widget.
 */
#include "game/ui/stats_panel_ui.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {

StatsPanelUI::StatsPanelUI(std::string name) : OverlayPanel(std::move(name)) {}

std::string StatsPanelUI::all_time_line(const PlayerStats& stats) {
  return format_text("Score: %.1f   Survived: %.1fs   Rounds played: %d", stats.highest_score,
                     stats.best_survival_time, stats.rounds_played);
}

std::string StatsPanelUI::preset_line(const PlayerStats& stats, const std::string& preset_name) {
  const PresetBest best = stats.get_preset_best(preset_name);
  // The escaped bytes are an em dash in UTF-8; the space after them ends the last hex escape.
  return format_text("%s \xE2\x80\x94 Score: %.1f | %.1fs | %d rounds", preset_name.c_str(),
                     best.best_score, best.best_survival_time, best.rounds_played);
}

void StatsPanelUI::_on_open() {
  // Outside the tree there are no services to ask, and the labels then keep the text they had.
  const auto* services = is_inside_tree() ? tree().find<Services>() : nullptr;
  if (!services) return;
  const PlayerStats& stats = services->player_stats;
  const auto set = [this](const char* name, const std::string& text) {
    // A label that is not found is skipped, and the others are still filled.
    if (auto* label = _find<engine::Label>(name)) label->set_text(text);
  };
  set("AllTimeLabel", all_time_line(stats));
  set("EasyStatsLabel", preset_line(stats, "Easy"));
  set("MediumStatsLabel", preset_line(stats, "Medium"));
  set("HardStatsLabel", preset_line(stats, "Hard"));
}

std::unique_ptr<StatsPanelUI> make_stats_panel(engine::SceneTree& /*tree*/) {
  const ScreenStyle st;
  auto panel = std::make_unique<StatsPanelUI>();
  auto* rows = build_overlay(*panel, "Your Records", 560.0f, 12.0f);
  st.label(*rows, "AllTimeHeading", 16, ScreenStyle::MUTED)->set_text("ALL TIME");
  st.label(*rows, "AllTimeLabel", 20, ScreenStyle::GOLD, true);
  st.label(*rows, "PresetHeading", 16, ScreenStyle::MUTED)->set_text("BY DIFFICULTY");
  for (const char* name : {"EasyStatsLabel", "MediumStatsLabel", "HardStatsLabel"})
    st.label(*rows, name, 19);
  return panel;
}

}  // namespace game
