#include "game/ui/hud_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/save_notice.hpp"
#include "game/ui/crosshair.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/level_clear_banner.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/stats_panel_ui.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"

namespace game {
namespace {

using engine::Control;
using engine::GrowDirection;
using engine::HorizontalAlignment;

// In the units of the 1280x720 design window, which the UI scales to the real one.
constexpr float MARGIN = 18.0f;
constexpr float TOP_BUTTON_WIDTH = 150.0f;
constexpr float TOP_BUTTON_HEIGHT = 42.0f;
constexpr float GAP = 10.0f;
constexpr float TOUCH_BUTTON_SIDE = 96.0f;
// The box drawn around the prompt, beyond its text.
constexpr float PROMPT_PAD_X = 18.0f;
constexpr float PROMPT_PAD_Y = 10.0f;
// What the touch stick and the touch buttons take of the width at the prompt's height, with
// a gap and the prompt's box: the stick on the left, the sprint button's column on the right.
constexpr float TOUCH_LEFT_RESERVE =
    MARGIN + 2.0f * TouchJoystick::BASE_RADIUS + 24.0f + GAP + PROMPT_PAD_X;
constexpr float TOUCH_RIGHT_RESERVE = MARGIN + TOUCH_BUTTON_SIDE + GAP + PROMPT_PAD_X;

const glm::vec4 STATS_COLOR{0.94f, 0.96f, 1.0f, 1.0f};
const glm::vec4 CAMPAIGN_COLOR{1.0f, 0.86f, 0.45f, 1.0f};
const glm::vec4 PROMPT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 COUNTDOWN_COLOR{1.0f, 0.82f, 0.35f, 1.0f};
const glm::vec4 BANNER_COLOR{0.55f, 0.9f, 1.0f, 1.0f};
const glm::vec4 PAUSE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 THROW_FACE{0.93f, 0.45f, 0.16f, 0.95f};

class Layout {
 public:
  // Anchors as fractions of the window, offsets in design pixels.
  void place(Control& c, glm::vec4 anchors, glm::vec4 offsets,
             GrowDirection grow_h = GrowDirection::END,
             GrowDirection grow_v = GrowDirection::END) const {
    c.set_anchors(anchors.x, anchors.y, anchors.z, anchors.w);
    c.set_offsets(offsets.x, offsets.y, offsets.z, offsets.w);
    c.set_grow(grow_h, grow_v);
  }

  engine::Label* label(engine::Node& parent, const char* name, int font_size, glm::vec4 color,
                       bool bold = false) const {
    auto* l = parent.emplace_child<engine::Label>(name);
    l->add_theme_font_size_override("font_size", font_size);
    l->add_theme_color_override("font_color", color);
    if (bold) l->add_theme_font_override("font", engine::FontStyle::BOLD);
    return l;
  }

  engine::Button* button(HUD& hud, const char* name, const char* text, int font_size = 20) const {
    auto* b = hud.emplace_child<engine::Button>(name, text);
    b->add_theme_font_size_override("font_size", font_size);
    return b;
  }

  // A translucent box behind a text, drawn under it and shown and hidden with it.
  void backing(Control& c, float pad_x, float pad_y) const {
    auto* panel = c.emplace_child<engine::Panel>("Backing");
    panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    panel->set_z_index(-1);
    panel->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    panel->set_offsets(-pad_x, -pad_y, pad_x, pad_y);
  }
};

// The top-right button in slot `slot` counted from the right edge.
glm::vec4 top_right_slot(int slot) {
  const float right = -MARGIN - slot * (TOP_BUTTON_WIDTH + GAP);
  return {right - TOP_BUTTON_WIDTH, MARGIN, right, MARGIN + TOP_BUTTON_HEIGHT};
}

void add_round_lines(HUD& hud, const Layout& at) {
  // Left of the two buttons of play; in a narrow window the line wraps.
  auto* stats = at.label(hud, "StatsLabel", 19, STATS_COLOR);
  stats->set_autowrap(true);
  const float right = MARGIN + 2 * TOP_BUTTON_WIDTH + GAP + GAP + 12;
  at.place(*stats, {0, 0, 1, 0}, {MARGIN + 12, MARGIN + 8, -right, MARGIN + 8});
  at.backing(*stats, 12, 7);

  // Right below the stats line, however many lines that takes; shown only with it.
  auto* status = at.label(*stats, "LevelStatusLabel", 19, CAMPAIGN_COLOR, true);
  at.place(*status, {0, 1, 0, 1}, {0, 22, 0, 22});
  at.backing(*status, 12, 7);
}

void add_top_buttons(HUD& hud, const Layout& at) {
  const glm::vec4 right_anchor{1, 0, 1, 0};
  at.place(*at.button(hud, "ViewToggleButton", "View"), right_anchor, top_right_slot(0));
  // The stats button (aiming) and the pause button (playing) share a place.
  at.place(*at.button(hud, "StatsButton", "Stats"), right_anchor, top_right_slot(1));
  at.place(*at.button(hud, "PauseButton", "Pause"), right_anchor, top_right_slot(1));
  at.place(*at.button(hud, "HomeButton", "Home"), right_anchor, top_right_slot(2));
}

void add_aiming_controls(HUD& hud, const Layout& at) {
  const glm::vec4 bottom_centre{0.5f, 1, 0.5f, 1};
  const glm::vec4 bottom_edge{0, 1, 1, 1};
  // Its text names the player's keys: the HUD writes it.
  auto* prompt = at.label(hud, "PromptLabel", 22, PROMPT_COLOR);
  prompt->set_horizontal_alignment(HorizontalAlignment::CENTER);
  // Between the touch stick and the touch buttons, wrapping when the window is narrow.
  prompt->set_autowrap(true);
  at.place(*prompt, bottom_edge, {TOUCH_LEFT_RESERVE, -152, -TOUCH_RIGHT_RESERVE, -152},
           GrowDirection::END, GrowDirection::BEGIN);
  at.backing(*prompt, PROMPT_PAD_X, PROMPT_PAD_Y);

  auto* throw_button = at.button(hud, "ThrowButton", "Throw!", 26);
  engine::StyleBox face = throw_button->get_theme_stylebox("normal");
  face.bg_color = THROW_FACE;
  throw_button->add_theme_stylebox_override("normal", face);
  face.bg_color = glm::min(THROW_FACE + glm::vec4(0.07f, 0.07f, 0.07f, 0.0f), glm::vec4(1.0f));
  throw_button->add_theme_stylebox_override("hover", face);
  at.place(*throw_button, bottom_centre, {-130, -128, 130, -72});

  at.place(*at.button(hud, "SettingsButton", "Settings"), bottom_centre, {-130, -62, 130, -20});
}

void add_touch_controls(HUD& hud) {
  // The stick and the buttons draw at fixed sizes; only their places follow the window.
  auto* stick = hud.emplace_child<TouchJoystick>("TouchJoystick");
  stick->set_anchors(0, 1, 0, 1);
  const float side = 2.0f * TouchJoystick::BASE_RADIUS + 24.0f;
  const float m = MARGIN;
  stick->set_offsets(m, -m - side, m + side, -m);

  const float b = TOUCH_BUTTON_SIDE;
  auto button = [&](const char* name, const char* text, bool toggle, float col, float row) {
    auto* tb = hud.emplace_child<TouchActionButton>(name, text, toggle);
    tb->set_anchors(1, 1, 1, 1);
    const float right = -m - col * (b + GAP);
    const float bottom = -m - row * (b + GAP);
    tb->set_offsets(right - b, bottom - b, right, bottom);
  };
  button("JumpButton", "Jump", false, 0, 0);
  button("DuckButton", "Duck", false, 1, 0);
  button("SprintButton", "Sprint", true, 0, 1);
}

void add_announcements(HUD& hud, const Layout& at) {
  auto* banner = at.label(hud, "WaveBanner", 36, BANNER_COLOR, true);
  banner->set_horizontal_alignment(HorizontalAlignment::CENTER);
  banner->set_vertical_alignment(engine::VerticalAlignment::CENTER);
  // Under the round's lines (two of them, and the campaign's, in the narrowest layout) and
  // above the touch controls at every window size. The banner takes over from the
  // countdown, so the two share a place.
  at.place(*banner, {0.5f, 0, 0.5f, 0}, {-400, 140, 400, 200});

  auto* countdown = at.label(hud, "CountdownLabel", 56, COUNTDOWN_COLOR, true);
  countdown->set_horizontal_alignment(HorizontalAlignment::CENTER);
  countdown->set_vertical_alignment(engine::VerticalAlignment::CENTER);
  at.place(*countdown, {0.5f, 0, 0.5f, 0}, {-340, 140, 340, 208});
}

// Under the top buttons, clear of the wave's banner: one line while a controller is new.
void add_controller_notice(HUD& hud, const Layout& at) {
  auto* notice = at.label(hud, "ControllerNoticeLabel", 18, BANNER_COLOR);
  notice->set_horizontal_alignment(HorizontalAlignment::CENTER);
  at.place(*notice, {0.5f, 0, 0.5f, 0}, {0, 84, 0, 84}, GrowDirection::BOTH);
  at.backing(*notice, 14, 6);
}

void add_pause(HUD& hud, const Layout& at) {
  auto* pause = at.label(hud, "PauseLabel", 52, PAUSE_COLOR, true);
  pause->set_text("Paused");
  pause->set_horizontal_alignment(HorizontalAlignment::CENTER);
  at.place(*pause, {0.5f, 0.5f, 0.5f, 0.5f}, {0, -120, 0, -120}, GrowDirection::BOTH);
  at.backing(*pause, 48, 18);

  at.place(*at.button(hud, "QuitButton", "Quit to Home", 22), {0.5f, 0.5f, 0.5f, 0.5f},
           {-120, -6, 120, 44});
  at.place(*at.button(hud, "OptionsButton", "Options", 22), {0.5f, 0.5f, 0.5f, 0.5f},
           {-120, 54, 120, 104});
}

void add_game_over(HUD& hud, const Layout& at) {
  // The summary's markup sizes its title in points; the rest of its text stays smaller.
  auto* summary = hud.emplace_child<engine::RichTextLabel>("GameOverLabel");
  summary->add_theme_font_size_override("font_size", 22);
  summary->set_fit_content(true);
  // Clear of the buttons along the top in the shortest layout; the touch controls are gone
  // once the round is over.
  at.place(*summary, {0.5f, 0.5f, 0.5f, 0.5f}, {-400, -150, 400, 0});
  at.backing(*summary, 24, 16);

  auto* restart = at.button(hud, "RestartButton", "Restart", 24);
  at.place(*restart, {0.5f, 0.5f, 0.5f, 0.5f}, {-120, 24, 120, 80});
}

}  // namespace

std::unique_ptr<HUD> make_hud(engine::SceneTree& tree) {
  const Layout at;

  auto hud = std::make_unique<HUD>();
  // In drawing order: what lies below first, the overlays last.
  add_round_lines(*hud, at);
  add_aiming_controls(*hud, at);
  add_touch_controls(*hud);
  add_top_buttons(*hud, at);
  hud->emplace_child<Crosshair>();
  add_announcements(*hud, at);
  add_controller_notice(*hud, at);
  add_game_over(*hud, at);
  add_pause(*hud, at);
  hud->add_child(make_stats_panel(tree));
  hud->add_child(make_settings_panel(tree));
  hud->add_child(make_level_clear_banner(tree));
  hud->add_child(make_options_panel(tree));
  hud->emplace_child<SaveNotice>();
  return hud;
}

}  // namespace game
