// Every screen of the game laid out at the window sizes it is played at and at every
// interface size: nothing leaves the window, nothing is drawn over another, no text is
// cut, and the frame-time readout's corner holds no control. Each screen is built in a
// 1280x720 window and then resized, as a player resizes a live window.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/frame_stats.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/hud_scene.hpp"
#include "game/ui/level_clear_banner.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"
#include "support/screen_fixture.hpp"

namespace {

using engine::Control;
using engine::Rect2;
using game::find_named;
using game::Phase;

const glm::vec2 WINDOWS[] = {{640, 360},   {1280, 720},  {1200, 400}, {800, 600},
                             {1920, 1080}, {2560, 1080}, {3840, 2160}};
const float INTERFACE_SIZES[] = {0.75f, 1.0f, 1.25f, 1.5f};

// What a player reads or presses, and the boxes drawn behind texts: the parts that must
// stand apart.
bool is_leaf(const Control& c) {
  return dynamic_cast<const engine::Label*>(&c) || c.name() == "Backing" ||
         dynamic_cast<const engine::Button*>(&c) ||
         dynamic_cast<const engine::RichTextLabel*>(&c) ||
         dynamic_cast<const game::TouchActionButton*>(&c) ||
         dynamic_cast<const game::TouchJoystick*>(&c);
}

struct Leaf {
  const Control* control;
  Rect2 drawn;
  const engine::ScrollContainer* scroll;  // the list it scrolls in, or null
};

// Where a control draws: a label's text where it stands in its box by its alignment, so
// that a wide box with a short text covers only the text; other controls, their box.
Rect2 drawn_rect(const Control& c) {
  Rect2 r = c.global_rect();
  const auto* label = dynamic_cast<const engine::Label*>(&c);
  if (!label || label->autowrap()) return r;
  const float text = label->combined_minimum_size().x * c.screen_transform().scale;
  const float spare = r.size.x - text;
  if (label->horizontal_alignment() == engine::HorizontalAlignment::CENTER)
    r.position.x += spare / 2;
  if (label->horizontal_alignment() == engine::HorizontalAlignment::RIGHT) r.position.x += spare;
  r.size.x = text;
  return r;
}

std::string path_of(const engine::Node& n) {
  return n.parent() && n.parent()->parent() ? path_of(*n.parent()) + "/" + n.name() : n.name();
}

void collect(const engine::Node& node, const engine::ScrollContainer* scroll,
             std::vector<Leaf>& out) {
  const auto* c = dynamic_cast<const Control*>(&node);
  if (c && !c->is_visible_in_tree()) return;
  if (c && is_leaf(*c)) out.push_back({c, drawn_rect(*c), scroll});
  if (const auto* s = dynamic_cast<const engine::ScrollContainer*>(&node)) scroll = s;
  for (size_t i = 0; i < node.child_count(); ++i) collect(*node.child(i), scroll, out);
}

bool holds(const engine::Node& outer, const engine::Node& inner) {
  for (const engine::Node* n = inner.parent(); n; n = n->parent())
    if (n == &outer) return true;
  return false;
}

bool inside(const Rect2& r, const Rect2& box) {
  return r.position.x >= box.position.x - 0.5f && r.position.y >= box.position.y - 0.5f &&
         r.end().x <= box.end().x + 0.5f && r.end().y <= box.end().y + 0.5f;
}

class LayoutTest : public test_support::ScreenFixture {
 protected:
  LayoutTest() {
    tree.provide<engine::FrameStats>(&frame_stats);
    tree.os().set_headless(false);
    restart_services();
    // The touch stick and buttons take the most room: shown as on a touch screen.
    services->settings.options.touch_controls = game::TouchControls::ALWAYS;
    tree.register_scene(game::HomeScreen::SCENE_NAME, &game::make_home_scene);
  }
  ~LayoutTest() override {
    tree.set_current_scene(nullptr);
    tree.provide<engine::FrameStats>(nullptr);
  }

  engine::FrameStats frame_stats;

  // Built at 1280x720, then the window and the interface take their sizes.
  void at_size(glm::vec2 window, float interface_size) {
    ui.set_window_size(window);
    services->settings.options.interface_size = interface_size;
    services->apply_options();
    frames(2);
    ui.ensure_layout();
  }
  void build_home() {
    ui.set_window_size({1280, 720});
    tree.change_scene(game::HomeScreen::SCENE_NAME);
    frames();
  }
  game::HUD* build_hud(bool campaign) {
    ui.set_window_size({1280, 720});
    state().reset();
    state().campaign_mode = campaign;
    state().phase = Phase::AIMING;
    auto arena = std::make_unique<engine::Node>("Arena");
    arena->process_mode = engine::ProcessMode::PAUSABLE;
    auto* hud = static_cast<game::HUD*>(arena->add_child(game::make_hud(tree)));
    tree.set_current_scene(std::move(arena), "arena_enclosed");
    frames();
    return hud;
  }
  // A round's longest texts.
  void long_round_texts() {
    state().wave_number = 12;
    state().survival_time = 999.9;
    state().score = 123456.7;
    state().speed_multiplier = 3.0;
    state().target_ball_count = 128;
    state().level_objective_status_text = "Bots left: 5 / 5   Time: 120.0s";
  }

  // The checks, on what shows: the open overlay if there is one (it covers the rest), else
  // the whole screen.
  void expect_laid_out(const std::string& screen) {
    const engine::Node& scene = *tree.current_scene();
    const engine::Node* top = &scene;
    for (const char* overlay : {"OptionsPanel", "SettingsPanel", "StatsPanel", "LevelClearBanner"})
      if (const auto* o = find_named<Control>(scene, overlay); o && o->is_visible_in_tree())
        top = o;
    std::vector<Leaf> leaves;
    collect(*top, nullptr, leaves);
    ASSERT_FALSE(leaves.empty());
    const Rect2 window({0, 0}, ui.window_size());
    const Rect2 readout = ui.frame_time_rect();
    // A list that scrolls shows part of its rows: those wholly in view are checked.
    std::vector<Leaf> seen;
    for (const Leaf& l : leaves)
      if (!l.scroll || inside(l.drawn, l.scroll->global_rect())) seen.push_back(l);
    for (size_t i = 0; i < seen.size(); ++i) {
      const Control& c = *seen[i].control;
      const Rect2& a = seen[i].drawn;
      const std::string name = screen + ": " + path_of(c);
      EXPECT_TRUE(inside(a, window)) << name << " leaves the window";
      if (seen[i].scroll) {
        EXPECT_TRUE(inside(seen[i].scroll->global_rect(), window)) << name;
      }
      const glm::vec2 needed = c.combined_minimum_size() * c.screen_transform().scale;
      EXPECT_TRUE(c.global_rect().size.x >= needed.x - 0.5f &&
                  c.global_rect().size.y >= needed.y - 0.5f)
          << name << " is cut";
      EXPECT_FALSE(a.intersection(readout).has_area()) << name << " is under the frame time";
      for (size_t j = i + 1; j < seen.size(); ++j) {
        const Control& d = *seen[j].control;
        if (holds(c, d) || holds(d, c)) continue;
        EXPECT_FALSE(a.intersection(seen[j].drawn).has_area())
            << name << " and " << path_of(d) << " overlap";
      }
    }
  }

  // Each window and interface size in turn, the screen shown by `show`.
  template <class Show>
  void for_every_size(const std::string& screen, Show show) {
    for (glm::vec2 window : WINDOWS)
      for (float interface_size : INTERFACE_SIZES) {
        SCOPED_TRACE(testing::Message() << screen << " at " << window.x << "x" << window.y
                                        << ", interface " << interface_size);
        show();
        at_size(window, interface_size);
        expect_laid_out(screen);
      }
  }
};

TEST_F(LayoutTest, TheHomeScreenAndItsOptions) {
  services->settings.options.show_frame_time = true;
  services->level_progress.cleared_level_ids = {"level_1", "level_2", "level_3"};
  for_every_size("home", [&] { build_home(); });
  for_every_size("options", [&] {
    build_home();
    find_named<game::OptionsPanel>(*tree.current_scene(), "OptionsPanel")->open();
  });
}

TEST_F(LayoutTest, TheHudWhileAimingAndPlaying) {
  services->settings.options.show_frame_time = true;
  for (const bool campaign : {false, true}) {
    for_every_size(campaign ? "aiming, campaign" : "aiming", [&] { build_hud(campaign); });
    // The banner takes over from the countdown: one of them shows at a time.
    for (const char* announcement : {"WaveBanner", "CountdownLabel"})
      for_every_size(std::string("playing, ") + announcement, [&] {
        game::HUD* hud = build_hud(campaign);
        long_round_texts();
        state().phase = Phase::PLAYING;
        frames();
        auto* label = hud->get_node<engine::Label>(announcement);
        label->set_text(announcement == std::string("WaveBanner")
                            ? game::HUD::wave_banner_text(12, 128, 3.0)
                            : "Wave 12 incoming...");
        label->show();
      });
  }
}

TEST_F(LayoutTest, ThePauseMenuTheSummaryAndTheBanner) {
  services->settings.options.show_frame_time = true;
  const auto pause = [&](bool options) {
    game::HUD* hud = build_hud(false);
    long_round_texts();
    state().phase = Phase::PLAYING;
    frames();
    hud->get_node<engine::Button>("PauseButton")->pressed.emit();
    if (options) hud->get_node<engine::Button>("OptionsButton")->pressed.emit();
  };
  for_every_size("pause", [&] { pause(false); });
  for_every_size("pause, options", [&] { pause(true); });
  for_every_size("summary", [&] {
    build_hud(false);
    long_round_texts();
    state().phase = Phase::PLAYING;
    frames();
    state().register_hit();
  });
  for_every_size("banner", [&] {
    game::HUD* hud = build_hud(true);
    state().selected_level_id = "level_7";
    hud->get_node<game::LevelClearBanner>("LevelClearBanner")->open();
  });
}

TEST_F(LayoutTest, TheSettingsAndStatsOverlays) {
  services->settings.options.show_frame_time = true;
  for (const bool campaign : {false, true})
    for_every_size(campaign ? "settings, campaign" : "settings", [&] {
      game::HUD* hud = build_hud(campaign);
      hud->get_node<engine::Button>("SettingsButton")->pressed.emit();
    });
  for_every_size("stats", [&] {
    game::HUD* hud = build_hud(false);
    hud->get_node<engine::Button>("StatsButton")->pressed.emit();
  });
}

}  // namespace
