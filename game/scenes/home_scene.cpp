/*
 * Builds the node tree of the home screen and hands it over as one owned root. make_home_scene
 * adds the children from back to front: backdrop, shade, the centred menu, the corner controls,
 * the options panel and the contact credit. The helpers each fill one part, hanging named controls
 * on the parent they are given. Texts are set once while building, and no click handler is
 * connected here.
 */
#include "game/scenes/home_scene.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/center_container.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/scenes/home_backdrop.hpp"
#include "game/services.hpp"
#include "game/ui/dev_contact.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

using engine::Control;

const glm::vec4 ENDLESS_FACE{0.93f, 0.45f, 0.16f, 0.95f};
const glm::vec4 SHADE{0.02f, 0.03f, 0.07f, 0.5f};

// A button face in another colour, a little lighter under the pointer.
void paint_face(engine::Button& b, glm::vec4 color) {
  // Works on a copy of the button's current style, so everything but the background colour carries
  // over. The overrides belong to this button alone, and the other buttons keep their faces.
  engine::StyleBox face = b.get_theme_stylebox("normal");
  face.bg_color = color;
  b.add_theme_stylebox_override("normal", face);
  // The min stops a channel from passing 1: ENDLESS_FACE has red 0.93, which would become 1.01 and
  // is held at 1.0, while green goes from 0.45 to 0.53. Alpha gets no increase.
  face.bg_color = glm::min(color + glm::vec4(0.08f, 0.08f, 0.08f, 0.0f), glm::vec4(1.0f));
  b.add_theme_stylebox_override("hover", face);
}

engine::Label* caption(const ScreenStyle& st, engine::Node& parent, const std::string& name,
                       const std::string& text) {
  auto* l = st.label(parent, name, 15, ScreenStyle::ACCENT, true);
  l->set_text(text);
  return l;
}

// Gives an empty text without services, so the label still exists but shows nothing. With zero
// rounds played a sentence stands in for a row of zeros.
std::string records_text(const Services* services) {
  if (!services) return "";
  const PlayerStats& stats = services->player_stats;
  if (stats.rounds_played == 0) return "No rounds played yet.";
  return format_text("Best score %.1f  \xC2\xB7  Longest %.1fs  \xC2\xB7  %d rounds",
                     stats.highest_score, stats.best_survival_time, stats.rounds_played);
}

void add_endless_side(const ScreenStyle& st, engine::Node& parent, const Services* services) {
  auto* side = st.column(parent, "EndlessSide", 12);
  // Only the width is fixed; the zero leaves the height to the contents and the row.
  side->set_custom_minimum_size({360.0f, 0.0f});
  caption(st, *side, "EndlessCaption", "ENDLESS");
  auto* blurb = st.label(*side, "EndlessBlurb", 17, ScreenStyle::MUTED);
  blurb->set_text(
      "Survive as long as you can.\nEvery few seconds the balls multiply\nand speed up.");
  auto* endless = st.button(*side, "EndlessButton", "Play Endless", 26, {0, 64});
  paint_face(*endless, ENDLESS_FACE);
  st.label(*side, "RecordsLabel", 16, ScreenStyle::GOLD)->set_text(records_text(services));

  st.gap(*side, "ControlsGap", 6);
  caption(st, *side, "ControlsCaption", "HOW TO DODGE");
  auto* controls = st.label(*side, "ControlsLabel", 16, ScreenStyle::MUTED);
  controls->set_text(
      "WASD move  \xC2\xB7  Shift sprint  \xC2\xB7  Space jump\n"
      "C duck  \xC2\xB7  Q / E lean  \xC2\xB7  V switch view\n"
      "Click or T throws the first ball");

  // What is left of the column's height goes above the music switch.
  auto* spacer = side->emplace_child<Control>("Spacer");
  spacer->set_size_flags_vertical(Control::SIZE_EXPAND_FILL);
  // The spacer is only empty room, so it must not take the pointer.
  spacer->set_mouse_filter(engine::MouseFilter::IGNORE);
  auto* switches = st.row(*side, "Switches", 8);
  // Both buttons expand, so they share the width of the row. The name identifies the node and the
  // text is only what it shows at first.
  for (auto [name, text] : {std::pair{"MusicButton", "Music: Off"},
                            std::pair{"OptionsButton", "Options"}})
    st.button(*switches, name, text, 18, {0, 44})
        ->set_size_flags_horizontal(Control::SIZE_EXPAND_FILL);
}

void add_campaign_side(const ScreenStyle& st, engine::Node& parent) {
  auto* side = st.column(parent, "CampaignSide", 8);
  side->set_custom_minimum_size({300.0f, 0.0f});
  caption(st, *side, "CampaignCaption", "CAMPAIGN");
  // The list and the info label below it start empty: no level data is read while the tree is
  // built.
  side->emplace_child<engine::GridContainer>("LevelList")->set_separation(5);
  st.label(*side, "LevelInfoLabel", 15, ScreenStyle::MUTED);
}

void add_title(const ScreenStyle& st, engine::Node& column) {
  auto* title = st.label(column, "TitleLabel", HomeScreen::TITLE_FONT_SIZE, ScreenStyle::HEADING, true);
  title->set_text("DODGE ROOM");
  title->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  auto* tagline = st.label(column, "TaglineLabel", 18, ScreenStyle::MUTED);
  tagline->set_text("One room. Endless balls. A single touch and you're out.");
  tagline->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
}

void add_corner_controls(const ScreenStyle& st, HomeScreen& home) {
  auto* exit = st.button(home, "ExitButton", "Exit", 18, {120, 44});
  // The button's text and minimum size are already set here, so the size handed to the preset is
  // the final one. The 18 is the distance kept from the window's corner.
  exit->set_anchors_and_offsets_preset(engine::LayoutPreset::BOTTOM_RIGHT,
                                       exit->combined_minimum_size(), 18.0f);
  // In the middle of the bottom band: its left corner is the frame-time readout's.
  auto* hint = st.label(home, "HintLabel", 15, ScreenStyle::MUTED);
  hint->set_text("Arrow keys or D-pad to choose  \xC2\xB7  Enter or A to start");
  hint->set_anchors_and_offsets_preset(engine::LayoutPreset::CENTER_BOTTOM, glm::vec2(0.0f),
                                       24.0f);
  // The hint is anchored with zero size, so it has to grow from that point: to both sides, which
  // keeps it centred for any text length, and upwards, which keeps it above the bottom edge.
  hint->set_grow(engine::GrowDirection::BOTH, engine::GrowDirection::BEGIN);
}

}  // namespace

// Services may be absent from the tree. The screen is then built all the same, without the
// backdrop and with an empty records line.
std::unique_ptr<engine::Node> make_home_scene(engine::SceneTree& tree) {
  const ScreenStyle st = ScreenStyle();
  const Services* services = tree.find<Services>();

  auto home = std::make_unique<HomeScreen>();
  ScreenStyle::fill(*home);
  if (services) home->emplace_child<HomeBackdrop>();
  auto* shade = home->emplace_child<engine::ColorRect>("Shade", SHADE);
  shade->set_anchors_preset(engine::LayoutPreset::FULL_RECT);
  // The shade covers the whole window, so it has to let the pointer through.
  shade->set_mouse_filter(engine::MouseFilter::IGNORE);

  auto* center = home->emplace_child<engine::CenterContainer>("Center");
  ScreenStyle::fill(*center);
  // The negative offset lifts the bottom edge of the centring area, so the menu is centred in what
  // remains above the band with the hint and the exit button. It follows fill, which lays the area
  // out first.
  center->set_offset(engine::Side::BOTTOM, -HomeScreen::BOTTOM_BAND);
  auto* column = st.column(*center, "Column", 14);
  add_title(st, *column);
  auto* panel = st.panel(*column, "Menu");
  auto* sides = st.row(*panel, "Sides", HomeScreen::SIDES_SEPARATION);
  add_endless_side(st, *sides, services);
  add_campaign_side(st, *sides);

  add_corner_controls(st, *home);
  home->add_child(make_options_panel(tree));
  home->emplace_child<DevContact>();
  return home;
}

}  // namespace game
