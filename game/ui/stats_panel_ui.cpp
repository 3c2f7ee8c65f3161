#include "game/ui/stats_panel_ui.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/services.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {

StatsPanelUI::StatsPanelUI(std::string name) : engine::Control(std::move(name)) {}

std::string StatsPanelUI::all_time_line(const PlayerStats& stats) {
  return format_text("Score: %.1f   Survived: %.1fs   Rounds played: %d", stats.highest_score,
                     stats.best_survival_time, stats.rounds_played);
}

std::string StatsPanelUI::preset_line(const PlayerStats& stats, const std::string& preset_name) {
  const PresetBest best = stats.get_preset_best(preset_name);
  return format_text("%s \xE2\x80\x94 Score: %.1f | %.1fs | %d rounds", preset_name.c_str(),
                     best.best_score, best.best_survival_time, best.rounds_played);
}

void StatsPanelUI::_ready() {
  _all_time_label = find_named<engine::Label>(*this, "AllTimeLabel");
  _easy_label = find_named<engine::Label>(*this, "EasyStatsLabel");
  _medium_label = find_named<engine::Label>(*this, "MediumStatsLabel");
  _hard_label = find_named<engine::Label>(*this, "HardStatsLabel");
  _back_button = find_named<engine::Button>(*this, "BackButton");
  if (_back_button) _back_button->pressed.connect(*this, [this] { back_pressed.emit(); });
}

void StatsPanelUI::_gui_input(engine::InputEvent& event) {
  if (event.is_action_pressed("ui_cancel", tree().input().map())) {
    accept_event(event);
    back_pressed.emit();
  }
}

void StatsPanelUI::open() {
  if (const auto* services = is_inside_tree() ? tree().find<Services>() : nullptr) {
    const PlayerStats& stats = services->player_stats;
    if (_all_time_label) _all_time_label->set_text(all_time_line(stats));
    if (_easy_label) _easy_label->set_text(preset_line(stats, "Easy"));
    if (_medium_label) _medium_label->set_text(preset_line(stats, "Medium"));
    if (_hard_label) _hard_label->set_text(preset_line(stats, "Hard"));
  }
  show();
  if (_back_button) _back_button->grab_focus();
}

void StatsPanelUI::close() {
  hide();
}

std::unique_ptr<StatsPanelUI> make_stats_panel(engine::SceneTree& tree) {
  const ScreenStyle st = ScreenStyle();
  auto panel = std::make_unique<StatsPanelUI>();
  auto* layout = st.modal(*panel, 12);
  layout->set_custom_minimum_size({560.0f, 0.0f});

  st.label(*layout, "TitleLabel", 30, ScreenStyle::HEADING, true)->set_text("Your Records");
  st.label(*layout, "AllTimeHeading", 16, ScreenStyle::MUTED)->set_text("ALL TIME");
  st.label(*layout, "AllTimeLabel", 20, ScreenStyle::GOLD, true);
  st.label(*layout, "PresetHeading", 16, ScreenStyle::MUTED)->set_text("BY DIFFICULTY");
  for (const char* name : {"EasyStatsLabel", "MediumStatsLabel", "HardStatsLabel"})
    st.label(*layout, name, 19);
  st.gap(*layout, "Gap", 6);
  auto* back = st.button(*layout, "BackButton", "Back", 20, {200, 48});
  back->set_size_flags_horizontal(engine::Control::SIZE_SHRINK_CENTER);
  return panel;
}

}  // namespace game
