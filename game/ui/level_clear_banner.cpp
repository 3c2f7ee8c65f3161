/*
 * Announces a won campaign level over the HUD and sends the player home. make_level_clear_banner()
 * builds the children, _ready() looks them up by name and wires the button, and open() writes the
 * texts from the game state at that moment. The names given in the builder and those looked up in
 * _ready() must therefore stay the same.
 */
#include "game/ui/level_clear_banner.hpp"

#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/services.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {

LevelClearBanner::LevelClearBanner(std::string name) : engine::Control(std::move(name)) {}

std::string LevelClearBanner::title_text(const GameState& state) {
  // An unknown level id or an empty display name falls back to "Level", giving "Level Cleared!".
  const auto level = LevelPresets::get_level(state.selected_level_id);
  const std::string name = level && !level->display_name.empty() ? level->display_name : "Level";
  return format_text("%s Cleared!", name.c_str());
}

std::string LevelClearBanner::score_text(const GameState& state) {
  // One decimal is shown, so 12.34 reads "Score: 12.3".
  return format_text("Score: %.1f", state.score);
}

void LevelClearBanner::_ready() {
  _title_label = find_named<engine::Label>(*this, "TitleLabel");
  _score_label = find_named<engine::Label>(*this, "ScoreLabel");
  _continue_button = find_named<engine::Button>(*this, "ContinueButton");
  // A child that was not found stays null and is skipped, here and in open().
  if (_continue_button)
    _continue_button->pressed.connect(*this, [this] { tree().change_scene(HOME_SCENE); });
}

void LevelClearBanner::open() {
  // Outside a tree, or without Services, the labels keep their earlier text and the banner is
  // still shown.
  if (const auto* services = is_inside_tree() ? tree().find<Services>() : nullptr) {
    if (_title_label) _title_label->set_text(title_text(services->game_state));
    if (_score_label) _score_label->set_text(score_text(services->game_state));
  }
  show();
  // Focus is taken after show(), so the button can be pressed from the keyboard at once.
  if (_continue_button) _continue_button->grab_focus();
}

std::unique_ptr<LevelClearBanner> make_level_clear_banner(engine::SceneTree& /*tree*/) {
  const ScreenStyle st = ScreenStyle();
  auto banner = std::make_unique<LevelClearBanner>();
  auto* layout = st.modal(*banner, 16);
  layout->set_custom_minimum_size({460.0f, 0.0f});

  auto* kicker = st.label(*layout, "CampaignLabel", 15, ScreenStyle::ACCENT, true);
  kicker->set_text("CAMPAIGN");
  kicker->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  // Both labels share one style; _ready() finds them by these names and open() fills them.
  for (auto [name, size, color] : {std::tuple{"TitleLabel", 40, ScreenStyle::GOLD},
                                   std::tuple{"ScoreLabel", 24, ScreenStyle::TEXT}}) {
    auto* label = st.label(*layout, name, size, color, true);
    label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  }
  st.gap(*layout, "Gap", 4);
  auto* next = st.button(*layout, "ContinueButton", "Continue", 22, {240, 52});
  next->set_size_flags_horizontal(engine::Control::SIZE_SHRINK_CENTER);
  return banner;
}

}  // namespace game
