// Who owns the mouse: every screen or panel worked with the pointer frees it, a click on a
// visible button is that button's, and only a round under way takes the pointer again.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <functional>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena.hpp"
#include "game/ui/hud.hpp"
#include "game/ui/level_clear_banner.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/find_named.hpp"
#include "game/ui/stats_panel_ui.hpp"
#include "game/arena/arena_fixture.hpp"

namespace {

using engine::MouseMode;
using game::Arena;
using game::Phase;

class PointerRuleTest : public ArenaFixture {
 protected:
  PointerRuleTest() {
    tree.register_scene("home",
                        [](engine::SceneTree&) { return std::make_unique<engine::Node>("Home"); });
  }
  MouseMode mode() { return tree.input().mouse_mode(); }
  void capture() { tree.input().set_mouse_mode(MouseMode::CAPTURED); }
  template <class T = engine::Control>
  T* hud_child(Arena* arena, const char* path) {
    auto* c = arena->hud()->get_node<T>(path);
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  glm::vec2 centre_of(const engine::Control& c) {
    ui.ensure_layout();
    return c.global_rect().center();
  }
  // The round under way, with the pointer held for looking around.
  Arena* playing_captured() {
    Arena* arena = open();
    arena->on_throw_requested();
    state().ramp_enabled = false;
    capture();
    frames(1);
    return arena;
  }
};

TEST_F(PointerRuleTest, EveryPanelFreesAHeldPointer) {
  struct Case {
    const char* what;
    std::function<void(Arena*)> show;
    bool playing;
  };
  const Case cases[] = {
      {"settings",
       [this](Arena* a) { hud_child<game::SettingsPanel>(a, "SettingsPanel")->open(); }, false},
      {"stats", [this](Arena* a) { hud_child<game::StatsPanelUI>(a, "StatsPanel")->open(); },
       false},
      {"game over", [this](Arena*) { state().register_hit(); }, true},
      {"level clear",
       [this](Arena*) {
         state().campaign_mode = true;
         state().register_level_cleared();
       },
       true},
      {"pause", [this](Arena*) { press_key(SDLK_ESCAPE); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena* arena = c.playing ? playing_captured() : open();
    capture();
    c.show(arena);
    frames(1);
    EXPECT_EQ(mode(), MouseMode::VISIBLE);
    // Tab does not take it back while the panel is up.
    press_key(SDLK_TAB);
    frames(1);
    EXPECT_EQ(mode(), MouseMode::VISIBLE);
    state().campaign_mode = false;
  }
}

TEST_F(PointerRuleTest, ButtonsAfterTheRoundAnswerTheMouse) {
  // A level won in mouse look: the banner's Continue goes home.
  playing_captured();
  state().campaign_mode = true;
  state().selected_level_id = "level_1";
  state().register_level_cleared();
  frames(1);
  Arena* arena = arena_now();
  auto* next = game::find_named<engine::Button>(*arena->hud(), "ContinueButton");
  ASSERT_NE(next, nullptr);
  click(engine::MouseButton::LEFT, centre_of(*next));
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), "home");

  // A round lost in mouse look: Restart builds the arena anew.
  state().campaign_mode = false;
  arena = playing_captured();
  state().register_hit();
  frames(1);
  auto* restart = hud_child<engine::Button>(arena, "RestartButton");
  ASSERT_TRUE(restart->visible());
  engine::InputEventMouseButton down(engine::MouseButton::LEFT, true, centre_of(*restart));
  tree.input_event(down);
  frames(1);
  EXPECT_EQ(state().phase, Phase::AIMING) << "the restart built the arena anew";
  engine::InputEventMouseButton up(engine::MouseButton::LEFT, false, down.position);
  tree.input_event(up);
}

TEST_F(PointerRuleTest, AClickOnAButtonIsTheButtonsNeverAThrowOrACapture) {
  Arena* arena = open();
  frames(1);
  auto* home = hud_child<engine::Button>(arena, "HomeButton");
  ASSERT_TRUE(home->visible());
  click(engine::MouseButton::LEFT, centre_of(*home));
  EXPECT_EQ(state().phase, Phase::AIMING);
  EXPECT_EQ(mode(), MouseMode::VISIBLE);
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), "home");
}

TEST_F(PointerRuleTest, WhileHeldTheAimingButtonsStepAsideUntilTabFreesThePointer) {
  Arena* arena = open();
  frames(1);
  click(engine::MouseButton::LEFT, {640, 200});  // on the view: takes the pointer
  frames(1);
  ASSERT_EQ(mode(), MouseMode::CAPTURED);
  EXPECT_EQ(state().phase, Phase::AIMING);
  for (const char* name : {"ThrowButton", "SettingsButton", "StatsButton", "HomeButton"})
    EXPECT_FALSE(hud_child(arena, name)->visible()) << name;
  auto* prompt = hud_child<engine::Label>(arena, "PromptLabel");
  EXPECT_TRUE(prompt->visible());
  EXPECT_NE(prompt->text().find("Tab frees the pointer"), std::string::npos);

  press_key(SDLK_TAB);
  frames(1);
  EXPECT_EQ(mode(), MouseMode::VISIBLE);
  for (const char* name : {"ThrowButton", "SettingsButton", "StatsButton", "HomeButton"})
    EXPECT_TRUE(hud_child(arena, name)->visible()) << name;
  EXPECT_EQ(prompt->text().find("Tab"), std::string::npos);
  press_key(SDLK_TAB);
  EXPECT_EQ(mode(), MouseMode::CAPTURED);
}

TEST_F(PointerRuleTest, OnlyARoundUnderWayTakesThePointer) {
  Arena* arena = playing_captured();
  // Tab belongs to aiming: during play it neither frees nor takes the pointer.
  press_key(SDLK_TAB);
  EXPECT_EQ(mode(), MouseMode::CAPTURED);
  state().register_hit();
  frames(1);
  ASSERT_EQ(mode(), MouseMode::VISIBLE);
  click(engine::MouseButton::LEFT, {640, 200});
  press_key(SDLK_TAB);
  EXPECT_EQ(mode(), MouseMode::VISIBLE);
  EXPECT_EQ(arena_now(), arena);
}

TEST_F(PointerRuleTest, LosingTheWindowPausesUntilThePlayerResumes) {
  Arena* arena = playing_captured();
  tree.focus_lost();
  frames(1);
  EXPECT_TRUE(tree.paused());
  EXPECT_TRUE(hud_child(arena, "PauseLabel")->visible());
  EXPECT_TRUE(hud_child(arena, "QuitButton")->visible());
  EXPECT_EQ(mode(), MouseMode::VISIBLE);
  // Coming back is not resuming, and a second loss does not toggle the pause off.
  tree.focus_lost();
  frames(120);
  EXPECT_TRUE(tree.paused());
  press_key(SDLK_ESCAPE);
  EXPECT_FALSE(tree.paused());
  EXPECT_EQ(mode(), MouseMode::CAPTURED);

  // Outside play, nothing pauses.
  state().register_hit();
  tree.focus_lost();
  EXPECT_FALSE(tree.paused());
}

}  // namespace
