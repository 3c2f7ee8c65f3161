/*
 * Plays the HUD through the phases of a round and checks what shows, what is written and which
 * requests it raises. The tests change the shared game state or send input events, step the tree
 * and then look at the HUD's children by name; voice and ticks are read from the recording audio.
 * State changes that arrive as events, such as a hit or a clear, act at once, while visibility and
 * texts that follow the state need a frame. build_scene() replaces the HUD, and pointers taken
 * from the old one end with it.
 */
#include "game/ui/hud.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/audio/null_audio.hpp"
#include "engine/input/input_event.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/hit_flash.hpp"
#include "game/ui/hud_scene.hpp"
#include "game/ui/level_clear_banner.hpp"
#include "game/ui/save_notice.hpp"
#include "game/ui/screen_style.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/stats_panel_ui.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"
#include "support/game_fixture.hpp"

using game::HUD;
using game::Phase;

namespace {

// One step at 60 frames a second, so the frame counts below turn into seconds by dividing by 60.
constexpr double DT = 1.0 / 60.0;
// A wait that follows another may end a frame off its time, and a countdown chains up to
// a dozen of them.
constexpr double SLACK = 6.0 * DT;

// A tree with the services (sound on, into a silent recorder), a UI, and an arena stand-in
// whose only child is the HUD of the shipped layout.
class HudTest : public test_support::GameFixture {
 protected:
  // The headless flag is cleared before the services restart, so that they start under the new
  // setting. The state is reset last, and each test begins in the aiming phase with default
  // choices.
  HudTest() {
    tree.os().set_headless(false);
    restart_services();
    tree.register_scene("home",
                        [](engine::SceneTree&) { return std::make_unique<engine::Node>("Home"); });
    build_scene();
    state().reset();
    state().phase = Phase::AIMING;
  }
  // The tree takes ownership of the arena and with it the HUD, and hud is pointed at the new one.
  // Calling it again inside a test drops the earlier HUD, so controls fetched before have to be
  // fetched again.
  void build_scene() {
    auto arena = std::make_unique<engine::Node>("Arena");
    arena->process_mode = engine::ProcessMode::PAUSABLE;
    hud = static_cast<HUD*>(arena->add_child(game::make_hud(tree)));
    tree.set_current_scene(std::move(arena), "arena_enclosed");
  }
  // Takes the scene down while ui still exists. As a member of this class, ui is destroyed before
  // the base fixture's tree, and otherwise the HUD would outlive it.
  ~HudTest() override { tree.set_current_scene(nullptr); }

  template <class T = engine::Control>
  T* child(const char* name) {
    // Accepts a path as well as a name, as in StatsLabel/LevelStatusLabel. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value.
    auto* c = hud->get_node<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  bool shown(const char* name) { return child(name)->visible(); }
  // The frames from a hit until its summary shows.
  static int summary_frames() { return static_cast<int>(HUD::HIT_SUMMARY_DELAY * 60.0) + 1; }
  // Looked up at each call, since restart_services() may replace the backend. The cast to a
  // reference throws if the backend is of another type, so a wrong setup cannot go unnoticed.
  engine::NullAudio& audio() {
    return dynamic_cast<engine::NullAudio&>(*tree.find<engine::AudioBackend>());
  }
  // Looks for the category as a folder in the clip's path. The slashes keep "hit" from matching a
  // longer folder name or a file name that contains it. The list is passed in because voice lines
  // and one-shot ticks are recorded apart.
  size_t plays_of(const std::vector<std::string>& plays, const std::string& category) {
    return std::count_if(plays.begin(), plays.end(), [&](const std::string& p) {
      return p.find("/" + category + "/") != std::string::npos;
    });
  }

  void send(engine::InputEvent& e) { tree.input_event(e); }
  void key(engine::KeyCode k, bool pressed) {
    engine::InputEventKey e(k, pressed);
    send(e);
  }
  // The frame falls between press and release because the hotkeys are read during a frame; a press
  // and release with none between could be missed.
  void tap(engine::KeyCode k) {
    key(k, true);
    frames(1);
    key(k, false);
  }
  glm::vec2 centre_of(const char* name) { return child(name)->global_rect().center(); }
  void mouse(glm::vec2 at, bool pressed) {
    engine::InputEventMouseButton e(engine::MouseButton::LEFT, pressed, at);
    send(e);
  }
  // Press and release go out without a frame between them. The place is taken from the current
  // layout, so a test steps a frame first when visibility or layout has just changed.
  void click(const char* name) {
    mouse(centre_of(name), true);
    mouse(centre_of(name), false);
  }

  // Where a control draws: its box, or its text where that runs wider than the box.
  static engine::Rect2 drawn_rect(const engine::Control& c) {
    engine::Rect2 r = c.global_rect();
    if (const auto* label = dynamic_cast<const engine::Label*>(&c)) {
      // The text's size is in the label's own units and the box's in screen units, so it is scaled
      // before they are compared.
      const glm::vec2 text = label->combined_minimum_size() * c.screen_transform().scale;
      // Widens around the middle, as for centred text: a text of 300 in a box of 200 grows by 100,
      // moves the left edge 50 to the left and ends up 300 wide. A text that fits gives 0 and
      // leaves the box as it is.
      const float grow = std::max(0.0f, text.x - r.size.x);
      r.position.x -= grow * 0.5f;
      r.size.x += grow;
    }
    return r;
  }

  engine::UiSystem ui{tree};
  HUD* hud = nullptr;
};

}  // namespace

// --- visibility

TEST_F(HudTest, StartsWithTheAnnouncementsPauseAndSummaryHiddenAndFocusOnThrow) {
  for (const char* name :
       {"GameOverLabel", "WaveBanner", "CountdownLabel", "PauseLabel", "QuitButton"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_TRUE(child("ThrowButton")->has_focus());
  // Each link is checked in both directions, because a neighbour set on one side alone would let
  // the focus leave without a way back.
  EXPECT_EQ(child("ThrowButton")->focus_neighbor(engine::Side::BOTTOM), child("SettingsButton"));
  EXPECT_EQ(child("SettingsButton")->focus_neighbor(engine::Side::TOP), child("ThrowButton"));
  EXPECT_EQ(child("HomeButton")->focus_neighbor(engine::Side::RIGHT), child("StatsButton"));
  EXPECT_EQ(child("StatsButton")->focus_neighbor(engine::Side::LEFT), child("HomeButton"));
  EXPECT_EQ(child("StatsButton")->focus_neighbor(engine::Side::RIGHT), child("ViewToggleButton"));
  EXPECT_EQ(child("ViewToggleButton")->focus_neighbor(engine::Side::LEFT), child("StatsButton"));
  EXPECT_EQ(hud->touch_joystick, child("TouchJoystick"));
  EXPECT_EQ(hud->sprint_button, child("SprintButton"));
  EXPECT_EQ(hud->jump_button, child("JumpButton"));
  EXPECT_EQ(hud->duck_button, child("DuckButton"));
}

TEST_F(HudTest, VisibilityFollowsThePhase) {
  tree.input().set_touch_screen_reported(true);  // the touch controls show
  struct Case {
    Phase phase;
    bool campaign;
    bool aiming_controls, touch, pause, restart, stats, level_status;
  };
  const Case cases[] = {
      {Phase::AIMING, false, true, true, false, false, false, false},
      {Phase::PLAYING, false, false, true, true, false, true, false},
      {Phase::PLAYING, true, false, true, true, false, true, true},
      {Phase::WON, true, false, false, false, false, false, false},
      {Phase::LOST, false, false, false, false, true, false, false},
      {Phase::LOST, true, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "phase " << static_cast<int>(c.phase) << " campaign " << c.campaign);
    state().campaign_mode = c.campaign;
    // The phase is written directly, with no hit registered. The summary therefore stays hidden
    // even in the lost rows, which shows that it depends on the hit and not on the phase.
    state().phase = c.phase;
    frames(1);
    for (const char* name :
         {"PromptLabel", "ThrowButton", "SettingsButton", "StatsButton", "HomeButton"})
      EXPECT_EQ(shown(name), c.aiming_controls) << name;
    for (const char* name : {"TouchJoystick", "DuckButton", "JumpButton", "SprintButton"})
      EXPECT_EQ(shown(name), c.touch) << name;
    EXPECT_EQ(shown("PauseButton"), c.pause);
    EXPECT_EQ(shown("RestartButton"), c.restart);
    EXPECT_EQ(shown("StatsLabel"), c.stats);
    EXPECT_EQ(shown("StatsLabel/LevelStatusLabel"), c.level_status);
    EXPECT_TRUE(shown("ViewToggleButton"));
    EXPECT_FALSE(shown("GameOverLabel"));
  }
}

// What shows at once never overlaps and stays on screen, from 640x360 to 1080p, with the
// longest texts of a round in place, whether the HUD was built at that size or the window
// was resized to it afterwards.
TEST_F(HudTest, LayoutKeepsEveryShownControlApartAndOnScreen) {
  game::ScreenStyle::lay_out_for_design(ui);
  for (glm::vec2 window : {glm::vec2(640, 360), glm::vec2(1280, 720), glm::vec2(1920, 1080),
                           glm::vec2(800, 600), glm::vec2(2560, 1080)})
    for (const bool resized : {false, true}) {
    // In the resized pass the HUD is built at 1280x720 and then taken to the tested size. In the
    // other pass both calls use the same size, so the HUD is built at its final one.
    ui.set_window_size(resized ? glm::vec2(1280, 720) : window);
    build_scene();
    ui.set_window_size(window);
    struct Moment {
      Phase phase;
      bool paused;
      std::vector<const char*> announcements;
    };
    // The banner takes over from the countdown: they share a place, one at a time.
    for (const Moment& m : {Moment{Phase::AIMING, false, {}},
                            Moment{Phase::PLAYING, false, {"WaveBanner"}},
                            Moment{Phase::PLAYING, false, {"CountdownLabel"}},
                            Moment{Phase::PLAYING, true, {}}, Moment{Phase::LOST, false, {}}}) {
      SCOPED_TRACE(testing::Message() << window.x << "x" << window.y << (resized ? " resized" : "") << " phase "
                                      << static_cast<int>(m.phase) << " paused " << m.paused);
      state().campaign_mode = true;
      state().phase = m.phase;
      // Large values for the stats line, so that it is about as wide as it gets in a round.
      state().wave_number = 12;
      state().survival_time = 999.9;
      state().score = 123456.7;
      state().speed_multiplier = 3.0;
      state().target_ball_count = 128;
      state().level_objective_status_text = "Bots left: 5 / 5   Time: 120.0s";
      frames(1);
      if (m.phase == Phase::LOST) {
        state().register_hit();
        frames(summary_frames());
      }
      // The button toggles, so it is pressed only when the tree is not yet in the wanted state.
      if (m.paused != tree.paused()) hud->get_node<engine::Button>("PauseButton")->pressed.emit();
      // The announcement texts are set by hand, so their width is tested without waiting for their
      // animations to run.
      child<engine::Label>("WaveBanner")->set_text(HUD::wave_banner_text(12, 128, 3.0));
      child<engine::Label>("CountdownLabel")->set_text("Wave 12 incoming...");
      for (const char* name : m.announcements) child(name)->show();
      frames(1);

      std::vector<engine::Control*> shown_controls;
      // Walks the HUD's direct children, so a control added to the layout later is tested without
      // being listed here. Nodes that are not controls are skipped.
      for (size_t i = 0; i < hud->child_count(); ++i)
        if (auto* c = dynamic_cast<engine::Control*>(hud->child(i)); c && c->visible())
          shown_controls.push_back(c);
      // The status line is a child of the stats line and so is missed by the loop above. It counts
      // only if its parent shows too, hence the question about the whole tree.
      if (auto* status = child("StatsLabel/LevelStatusLabel"); status->is_visible_in_tree())
        shown_controls.push_back(status);
      for (size_t i = 0; i < shown_controls.size(); ++i) {
        // Uses the drawn width rather than the box, so text that spills out of its label is caught
        // as well.
        const engine::Rect2 a = drawn_rect(*shown_controls[i]);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(a.position, glm::vec2(0.0f))) &&
                    glm::all(glm::lessThanEqual(a.end(), window + 0.5f)))
            << shown_controls[i]->name();
        for (size_t j = i + 1; j < shown_controls.size(); ++j)
          EXPECT_FALSE(a.intersection(drawn_rect(*shown_controls[j])).has_area())
              << shown_controls[i]->name() << " and " << shown_controls[j]->name();
      }
      // Puts the announcements and the pause back, so that the next moment starts from a running
      // tree with neither in view.
      for (const char* name : m.announcements) child(name)->hide();
      if (tree.paused()) hud->get_node<engine::Button>("PauseButton")->pressed.emit();
    }
  }
}

// --- the texts of a round

TEST_F(HudTest, StatsLineIsWrittenEveryFrameWhilePlaying) {
  state().phase = Phase::PLAYING;
  // The round stands still while paused; the HUD goes on writing.
  tree.set_paused(true);
  state().wave_number = 1;
  state().survival_time = 9.8;
  state().score = 98.0;
  state().speed_multiplier = 1.0;
  state().target_ball_count = 1;
  frames(1);
  EXPECT_EQ(child<engine::Label>("StatsLabel")->text(),
            "Wave: 1   Difficulty: Medium   Time: 9.8s   Score: 98.0   Speed: x1.00   Balls: 1");
  state().wave_number = 4;
  state().set_difficulty_preset("Hard");
  // 61.25 is exact in binary, so one decimal is a tie, and the usual formatting rounds it to the
  // even digit: 61.2, not 61.3. The score 1234.56 is no tie and gives 1234.6.
  state().survival_time = 61.25;
  state().score = 1234.56;
  state().speed_multiplier = 2.1125;
  state().target_ball_count = 12;
  frames(1);
  EXPECT_EQ(child<engine::Label>("StatsLabel")->text(),
            "Wave: 4   Difficulty: Hard   Time: 61.2s   Score: 1234.6   Speed: x2.11   Balls: 12");
}

TEST_F(HudTest, CampaignLineShowsTheObjectivesText) {
  state().campaign_mode = true;
  state().phase = Phase::PLAYING;
  state().level_objective_status_text = "Near misses: 2 / 5";
  frames(1);
  EXPECT_EQ(child<engine::Label>("StatsLabel/LevelStatusLabel")->text(), "Near misses: 2 / 5");
  // The text is changed a second time to show that the line is read from the state in each frame
  // and not just when the round begins.
  state().level_objective_status_text = "Near misses: 3 / 5";
  frames(1);
  EXPECT_EQ(child<engine::Label>("StatsLabel/LevelStatusLabel")->text(), "Near misses: 3 / 5");
}

TEST_F(HudTest, HitShowsTheSummarySavesTheRecordsAndSpeaks) {
  // An earlier round on Medium with a better score, and one on Easy.
  services->player_stats.record_round("Medium", 150.0, 12.0);
  // The all-time line takes its bests from different rounds: the score of 150.0 from Medium and
  // the 30.0 s from Easy. The hit below makes the third round and beats neither.
  services->player_stats.record_round("Easy", 20.0, 30.0);
  state().phase = Phase::PLAYING;
  state().survival_time = 7.26;
  state().score = 72.6;
  state().register_hit();
  // No frame has run since the hit, so the voice line has to start with the event itself.
  EXPECT_EQ(plays_of(audio().plays, "hit"), 1u);

  // First the hit is felt: a flash along the screen's edges, gone before the summary.
  auto* summary = child<engine::RichTextLabel>("GameOverLabel");
  auto* flash = hud->get_node<game::HitFlash>("HitFlash");
  ASSERT_NE(flash, nullptr);
  frames(1);
  EXPECT_FALSE(summary->visible());
  // The flash must reach the whole viewport; measured after a frame, when the layout has given it
  // its size.
  EXPECT_EQ(drawn_rect(*flash).size, ui.viewport_size());
  EXPECT_GT(flash->opacity(), 0.5f);
  // One frame was already stepped above, so the rest brings the total to exactly summary_frames().
  frames(summary_frames() - 1);
  EXPECT_EQ(hud->get_node<game::HitFlash>("HitFlash"), nullptr);
  EXPECT_TRUE(summary->visible());
  EXPECT_EQ(summary->text(),
            "[center][font_size=30]Hit![/font_size]  Survived 7.3s (Score: 72.6)[/center]\n"
            "[center]press R or tap Restart to retry[/center]\n"
            "\n"
            "[center][color=#FFE666]Your best (Medium): Score 150.0 | 12.0s[/color][/center]\n"
            "[center][color=#99CCFF]All-time: Score 150.0 | 30.0s | 3 rounds[/color][/center]");

  // Saved at once: a fresh start of the game reads the three rounds back.
  restart_services();
  EXPECT_EQ(services->player_stats.rounds_played, 3);
  EXPECT_DOUBLE_EQ(services->player_stats.get_preset_best("Medium").best_score, 150.0);
  // The round on Easy counts in the total of 3 but not here: Medium has its earlier round and this
  // hit.
  EXPECT_EQ(services->player_stats.get_preset_best("Medium").rounds_played, 2);
}

TEST_F(HudTest, AFailedSaveShowsItsReasonForAFewSecondsAndTheNextSaveTriesAgain) {
  // A folder where the records' file should be: it can be neither read nor replaced.
  std::filesystem::create_directories(data_dir.path() / game::PlayerStats::SAVE_PATH);
  // The capture starts before the services do, because the folder in the file's place is met first
  // when the records are loaded and again when they are saved.
  testing::internal::CaptureStderr();
  restart_services();
  // The services were just replaced, so a new HUD is built on the current ones.
  build_scene();
  state().phase = Phase::PLAYING;
  state().register_hit();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot save " + (data_dir.path() / "player_stats.cfg").string() +
                      " (it is not a file)"),
            std::string::npos)
      << said;

  auto* notice = child<engine::Label>("SaveNotice");
  EXPECT_TRUE(notice->visible());
  EXPECT_EQ(notice->text(), "Records could not be saved: it is not a file");
  EXPECT_EQ(services->player_stats.rounds_played, 1);  // kept in memory
  // Six frames before the notice's time is up; the twelve that follow end six frames after it.
  frames(static_cast<int>(game::SaveNotice::SHOWN_SECONDS * 60) - 6);
  EXPECT_TRUE(notice->visible());
  frames(12);
  EXPECT_FALSE(notice->visible());

  // Room again: the next round's save writes both rounds, and nothing is shown.
  std::filesystem::remove(data_dir.path() / game::PlayerStats::SAVE_PATH);
  state().reset();
  state().phase = Phase::PLAYING;
  // The first round was kept in memory when its save failed, so this save carries two rounds, and
  // the restart below reads both.
  state().register_hit();
  EXPECT_FALSE(notice->visible());
  restart_services();
  EXPECT_EQ(services->player_stats.rounds_played, 2);
}

// "Reduce motion" leaves the flash out; "Reduce flashing" softens it.
TEST_F(HudTest, TheHitFlashFollowsTheMotionAndFlashingOptions) {
  struct Case {
    bool reduce_motion, reduce_flashing;
    float peak;  // 0: no flash
  };
  for (const Case c : {Case{false, false, HUD::HIT_FLASH_OPACITY},
                       Case{false, true, HUD::REDUCED_HIT_FLASH_OPACITY}, Case{true, false, 0.0f},
                       Case{true, true, 0.0f}}) {
    // A new HUD for each case, so that a flash left from the case before cannot be taken for this
    // one's.
    build_scene();
    services->settings.options.reduce_motion = c.reduce_motion;
    services->settings.options.reduce_flashing = c.reduce_flashing;
    state().phase = Phase::PLAYING;
    state().register_hit();
    auto* flash = hud->get_node<game::HitFlash>("HitFlash");
    // Reduced motion wins when both options are on: the last case expects no flash rather than a
    // softened one.
    EXPECT_EQ(flash != nullptr, c.peak > 0.0f) << c.reduce_motion << c.reduce_flashing;
    if (flash) {
      // Read before a frame has run, while the flash still has its starting opacity.
      EXPECT_FLOAT_EQ(flash->opacity(), c.peak);
    }
    frames(summary_frames());
    EXPECT_TRUE(shown("GameOverLabel"));
  }
}

TEST_F(HudTest, SummaryStaysUntilTheSceneIsRebuilt) {
  state().phase = Phase::PLAYING;
  state().register_hit();
  // Half a second, which is past the summary's delay.
  frames(30);
  EXPECT_TRUE(shown("GameOverLabel"));
  EXPECT_TRUE(shown("RestartButton"));
}

TEST_F(HudTest, LevelClearOpensTheBannerForGood) {
  state().campaign_mode = true;
  state().selected_level_id = "level_3";
  state().phase = Phase::PLAYING;
  frames(1);
  state().register_level_cleared();
  // Checked without a frame in between: the banner opens with the clear itself.
  EXPECT_TRUE(shown("LevelClearBanner"));
  EXPECT_TRUE(hud->is_overlay_open());
  // Two seconds on, the overlay must still be open, so it has no time limit that would close it by
  // then.
  frames(120);
  EXPECT_TRUE(hud->is_overlay_open());
  for (const char* name : {"TouchJoystick", "PauseButton", "RestartButton", "StatsLabel"})
    EXPECT_FALSE(shown(name)) << name;
}

TEST_F(HudTest, LevelClearSavesTheProgressAndSpeaks) {
  state().campaign_mode = true;
  state().selected_level_id = "level_3";
  state().phase = Phase::PLAYING;
  state().score = 321.0;
  state().register_level_cleared();
  EXPECT_EQ(plays_of(audio().plays, "level_clear"), 1u);
  // The restart reads the progress from disk again. No frame has run since the clear, so the save
  // cannot have waited for one.
  restart_services();
  EXPECT_TRUE(services->level_progress.is_cleared("level_3"));
}

// --- requests and hotkeys

TEST_F(HudTest, ButtonsRaiseTheirRequests) {
  int views = 0, throws = 0;
  hud->view_toggle_requested.connect([&] { ++views; });
  hud->throw_requested.connect([&] { ++throws; });
  // Gives the HUD a frame to show the controls of the aiming phase before they are clicked.
  frames(1);
  click("ThrowButton");
  click("ViewToggleButton");
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(views, 1);
  // The view button stays usable in every phase.
  state().phase = Phase::LOST;
  frames(1);
  click("ViewToggleButton");
  EXPECT_EQ(views, 2);
}

TEST_F(HudTest, SettingsPanelOpensClosesAndHandsTheFocusBack) {
  frames(1);
  click("SettingsButton");
  EXPECT_TRUE(shown("SettingsPanel"));
  EXPECT_TRUE(hud->is_overlay_open());
  // The panel opens at the click, but the controls beneath it are hidden by the HUD's next frame.
  frames(1);
  for (const char* name :
       {"PromptLabel", "ThrowButton", "SettingsButton", "StatsButton", "HomeButton",
        "TouchJoystick", "DuckButton", "JumpButton", "SprintButton"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_FALSE(hud->is_point_over_touch_controls(centre_of("TouchJoystick")));
  // Raises the panel's own signal instead of clicking its button, so the test covers how the HUD
  // answers and not the panel's layout.
  child<game::SettingsPanel>("SettingsPanel")->back_pressed.emit();
  EXPECT_FALSE(shown("SettingsPanel"));
  EXPECT_FALSE(hud->is_overlay_open());
  frames(1);
  EXPECT_TRUE(shown("ThrowButton"));
  EXPECT_TRUE(child("SettingsButton")->has_focus());
}

TEST_F(HudTest, StatsPanelOpensClosesAndHandsTheFocusBack) {
  frames(1);
  click("StatsButton");
  EXPECT_TRUE(shown("StatsPanel"));
  EXPECT_TRUE(hud->is_overlay_open());
  child<game::StatsPanelUI>("StatsPanel")->back_pressed.emit();
  EXPECT_FALSE(shown("StatsPanel"));
  // The focus is back as soon as the signal has been handled; no frame is needed for it.
  EXPECT_TRUE(child("StatsButton")->has_focus());
}

TEST_F(HudTest, ForwardsTheSettingsPanelsFiveRequestsUnchanged) {
  std::vector<std::string> got;
  auto note = [&](const char* what) {
    // Captures the label by value, because note's parameter is gone by the time a signal calls the
    // lambda. The list outlives the calls and is captured by reference.
    return [&got, what](std::string arg) { got.push_back(std::string(what) + ":" + arg); };
  };
  hud->room_shape_change_requested.connect(note("shape"));
  hud->room_size_change_requested.connect(note("size"));
  hud->character_skin_change_requested.connect(note("character"));
  hud->room_skin_change_requested.connect(note("room_skin"));
  hud->ball_skin_change_requested.connect(note("ball_skin"));
  auto* panel = child<game::SettingsPanel>("SettingsPanel");
  panel->room_shape_change_requested.emit("Corridor");
  panel->room_size_change_requested.emit("Small");
  panel->character_skin_change_requested.emit("beta");
  panel->room_skin_change_requested.emit("brick");
  panel->ball_skin_change_requested.emit("none");
  // One list for the five signals shows their order too, and would reveal a request passed on
  // under another signal.
  EXPECT_EQ(got, (std::vector<std::string>{"shape:Corridor", "size:Small", "character:beta",
                                           "room_skin:brick", "ball_skin:none"}));
}

TEST_F(HudTest, HotkeysWorkWithTheSettingsPanelOpen) {
  std::vector<std::string> shapes;
  hud->room_shape_change_requested.connect([&](std::string s) { shapes.push_back(s); });
  frames(1);
  click("SettingsButton");
  ASSERT_TRUE(hud->is_overlay_open());
  // The panel does not change the phase, so the aiming hotkeys still apply: 3 chooses Hard and 5
  // asks for Corridor.
  tap(SDLK_3);
  tap(SDLK_5);
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
  EXPECT_EQ(shapes, std::vector<std::string>{"Corridor"});
}

TEST_F(HudTest, HomeButtonGoesHome) {
  frames(1);
  click("HomeButton");
  // The click asks for the home scene, and the change is carried out with the next frame.
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), "home");
}

TEST_F(HudTest, HotkeysWhileAiming) {
  std::vector<std::string> shapes, sizes;
  hud->room_shape_change_requested.connect([&](std::string s) { shapes.push_back(s); });
  hud->room_size_change_requested.connect([&](std::string s) { sizes.push_back(s); });
  frames(1);

  tap(SDLK_3);
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
  tap(SDLK_1);
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  // Easy wins over Medium in the same frame; a shape and a size key both act.
  key(SDLK_2, true);
  // Releasing 1 first makes the press after it a new one. The difficulty is already Easy, so the
  // check below shows that the 2 pressed in the same frame did not turn it to Medium.
  key(SDLK_1, false);
  key(SDLK_1, true);
  key(SDLK_6, true);
  key(SDLK_0, true);
  frames(1);
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  EXPECT_EQ(shapes, std::vector<std::string>{"Octagon"});
  EXPECT_EQ(sizes, std::vector<std::string>{"Huge"});
  // Held keys count only in the frame their press began.
  frames(3);
  // 6 is still down after three more frames and has asked for the shape just once.
  EXPECT_EQ(shapes.size(), 1u);
  // Lets the held keys go, so that the taps that follow are the only input.
  for (engine::KeyCode k : {SDLK_1, SDLK_2, SDLK_6, SDLK_0}) key(k, false);

  tap(SDLK_4);
  tap(SDLK_7);
  tap(SDLK_9);
  // The lists go on from the block above: 4 adds Classic after Octagon, and 7 and 9 add Small and
  // Large after Huge.
  EXPECT_EQ(shapes, (std::vector<std::string>{"Octagon", "Classic"}));
  EXPECT_EQ(sizes, (std::vector<std::string>{"Huge", "Small", "Large"}));
}

TEST_F(HudTest, CampaignHotkeysChangeOnlyTheDifficulty) {
  int room_requests = 0;
  hud->room_shape_change_requested.connect([&](std::string) { ++room_requests; });
  hud->room_size_change_requested.connect([&](std::string) { ++room_requests; });
  state().campaign_mode = true;
  frames(1);
  // In a campaign the level fixes the room, so the shape key 5 and the size key 8 raise nothing,
  // while 3 still changes the difficulty.
  tap(SDLK_5);
  tap(SDLK_8);
  tap(SDLK_3);
  EXPECT_EQ(room_requests, 0);
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
}

TEST_F(HudTest, PromptNamesOnlyTheKeysThatWork) {
  EXPECT_NE(child<engine::Label>("PromptLabel")->text().find("4-6 room shape"), std::string::npos);
  state().campaign_mode = true;
  // Built again after the mode is set, so that the prompt is written for a campaign from the
  // start.
  build_scene();
  const std::string& prompt = child<engine::Label>("PromptLabel")->text();
  EXPECT_NE(prompt.find("1-3 difficulty"), std::string::npos);
  // The word must be absent altogether, which covers both the shape and the size hint.
  EXPECT_EQ(prompt.find("room"), std::string::npos);
}

// The texts that name a key name the player's own, from the moment a binding changes.
TEST_F(HudTest, HintsNameTheBoundKeys) {
  EXPECT_EQ(child<engine::Button>("RestartButton")->text(), "Restart (R)");
  EXPECT_EQ(child<engine::Button>("PauseButton")->text(), "Pause (Esc)");
  EXPECT_NE(child<engine::Label>("PromptLabel")->text().find("click (or press T) to throw"),
            std::string::npos);
  game::InputBindings& bindings = services->settings.bindings;
  bindings.bind("restart", engine::KeyBinding{SDLK_BACKSPACE});
  bindings.bind("throw", engine::KeyBinding{SDLK_g});
  bindings.bind("select_medium", engine::KeyBinding{SDLK_F5});
  // One frame is enough for the new bindings to reach the texts, without rebuilding the scene.
  frames(1);
  EXPECT_EQ(child<engine::Button>("RestartButton")->text(), "Restart (Backspace)");
  const std::string prompt = child<engine::Label>("PromptLabel")->text();
  EXPECT_NE(prompt.find("press G to throw"), std::string::npos) << prompt;
  // A range such as 1-3 holds only while the keys follow one another. With F5 in the middle they
  // are listed one by one, while the untouched size keys keep their range.
  EXPECT_NE(prompt.find("1/F5/3 difficulty"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("7-0 room size"), std::string::npos) << prompt;
  state().phase = Phase::PLAYING;
  state().register_hit();
  // The summary appears after its delay, and its retry hint has to use the new key too.
  frames(summary_frames());
  EXPECT_NE(child<engine::RichTextLabel>("GameOverLabel")->text().find(
                "press Backspace or tap Restart to retry"),
            std::string::npos);
}

// A controller plugged in during a round is said in one line for a few seconds; one
// plugged in before the round is no news in it.
TEST_F(HudTest, AControllerPluggedInDuringTheRoundIsSaid) {
  engine::DisplayState display;
  // Queued before the HUD is built, so it stands for a pad that was there before the round and
  // must raise no notice.
  display.controllers_plugged_in = {"Old Pad"};
  tree.provide<engine::DisplayState>(&display);
  build_scene();
  frames(1);
  EXPECT_FALSE(shown("ControllerNoticeLabel"));
  display.controllers_plugged_in.push_back("Gamepad Deluxe");
  frames(1);
  EXPECT_TRUE(shown("ControllerNoticeLabel"));
  EXPECT_EQ(child<engine::Label>("ControllerNoticeLabel")->text(),
            "Controller connected: Gamepad Deluxe");
  // The HUD takes the names out as it announces them; left in the list, the same pad would be
  // announced again.
  EXPECT_TRUE(display.controllers_plugged_in.empty());
  frames(static_cast<int>(game::HUD::CONTROLLER_NOTICE_DURATION * 60.0) + 1);
  EXPECT_FALSE(shown("ControllerNoticeLabel"));
  // The display is a local of this test, so the tree must let go of it before it leaves scope.
  tree.provide<engine::DisplayState>(nullptr);
}

TEST_F(HudTest, HotkeysDoNothingOutsideAiming) {
  int room_requests = 0;
  hud->room_shape_change_requested.connect([&](std::string) { ++room_requests; });
  for (Phase phase : {Phase::PLAYING, Phase::WON, Phase::LOST}) {
    // The tap below includes a frame, so the phase is in force when the key is read.
    state().phase = phase;
    tap(SDLK_3);
    tap(SDLK_5);
  }
  EXPECT_EQ(room_requests, 0);
  // Medium is what the reset left, so any of the three presses of 3 getting through would show as
  // Hard.
  EXPECT_EQ(state().difficulty_preset_name, "Medium");
}

// --- pause

TEST_F(HudTest, PauseKeyTogglesThePauseWhilePlaying) {
  state().phase = Phase::PLAYING;
  frames(1);
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(tree.paused());
  EXPECT_TRUE(shown("PauseLabel"));
  EXPECT_TRUE(shown("QuitButton"));
  // The pause menu needs a free pointer, and resuming captures it again for play.
  EXPECT_EQ(tree.input().mouse_mode(), engine::MouseMode::VISIBLE);
  // The round stands still; the HUD goes on.
  const double time = state().survival_time;
  frames(30);
  EXPECT_DOUBLE_EQ(state().survival_time, time);
  EXPECT_TRUE(child<engine::Label>("StatsLabel")->text().find("Time:") != std::string::npos);

  // P resumes what Escape paused: both keys are bound to the same action.
  tap(SDLK_p);
  EXPECT_FALSE(tree.paused());
  EXPECT_FALSE(shown("PauseLabel"));
  EXPECT_FALSE(shown("QuitButton"));
  EXPECT_EQ(tree.input().mouse_mode(), engine::MouseMode::CAPTURED);
}

// The pause menu reaches the Options screen; going back from it leaves the game paused.
TEST_F(HudTest, ThePauseMenuOpensTheOptions) {
  state().phase = Phase::PLAYING;
  frames(1);
  EXPECT_FALSE(shown("OptionsButton"));
  tap(SDLK_ESCAPE);
  ASSERT_TRUE(tree.paused());
  ASSERT_TRUE(shown("OptionsButton"));
  click("OptionsButton");
  EXPECT_TRUE(shown("OptionsPanel"));
  EXPECT_TRUE(hud->is_overlay_open());
  // Escape is also the pause key. With the options open it closes just them, and the pause has to
  // survive the same press.
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(shown("OptionsPanel"));
  EXPECT_TRUE(tree.paused());
  EXPECT_TRUE(child("OptionsButton")->has_focus());
}

TEST_F(HudTest, PauseButtonTogglesToo) {
  state().phase = Phase::PLAYING;
  frames(1);
  click("PauseButton");
  EXPECT_TRUE(tree.paused());
  // Steps a frame between the clicks, while the tree is paused; the HUD has to go on answering for
  // the second one to work.
  frames(1);
  click("PauseButton");
  EXPECT_FALSE(tree.paused());
  // The key still works while the clicked button holds the focus.
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(tree.paused());
}

TEST_F(HudTest, AClickedViewButtonLetsGoOfTheFocusDuringPlay) {
  state().phase = Phase::PLAYING;
  frames(1);
  click("ViewToggleButton");
  frames(1);
  // The controller's A button jumps during play; it must not also press the View button.
  EXPECT_FALSE(child<engine::Button>("ViewToggleButton")->has_focus());
  // Connected after the click, so that the click's own request is not counted and 0 means that the
  // A press did nothing here.
  int toggles = 0;
  hud->view_toggle_requested.connect(*hud, [&] { ++toggles; });
  engine::InputEventJoypadButton a(engine::JoyButton::A, true);
  send(a);
  EXPECT_EQ(toggles, 0);
}

TEST_F(HudTest, PauseIsIgnoredOutsidePlay) {
  for (Phase phase : {Phase::AIMING, Phase::WON, Phase::LOST}) {
    state().phase = phase;
    // Brings the controls in line with the phase before the key arrives, so the refusal is tested
    // in a settled state.
    frames(1);
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(tree.paused()) << static_cast<int>(phase);
    EXPECT_FALSE(shown("PauseLabel"));
  }
}

TEST_F(HudTest, QuitButtonClearsThePauseAndGoesHome) {
  state().phase = Phase::PLAYING;
  frames(1);
  tap(SDLK_ESCAPE);
  ASSERT_TRUE(tree.paused());
  frames(1);
  click("QuitButton");
  // Cleared by the click itself, before the scene changes in the next frame, so the home screen
  // does not start out paused.
  EXPECT_FALSE(tree.paused());
  frames(1);
  EXPECT_EQ(tree.current_scene_name(), "home");
}

// --- restart and the touch controls

TEST_F(HudTest, RestartButtonHoldsTheRestartAction) {
  state().phase = Phase::PLAYING;
  state().register_hit();
  frames(1);
  mouse(centre_of("RestartButton"), true);
  EXPECT_TRUE(tree.input().is_action_pressed("restart"));
  // The action must outlast a frame while the pointer stays down: it is held like a key, not sent
  // as a single pulse, and ends with the release.
  frames(1);
  EXPECT_TRUE(tree.input().is_action_pressed("restart"));
  mouse(centre_of("RestartButton"), false);
  EXPECT_FALSE(tree.input().is_action_pressed("restart"));
}

TEST_F(HudTest, ARestartUnderTheFingerLetsTheActionGo) {
  state().phase = Phase::PLAYING;
  state().register_hit();
  frames(1);
  mouse(centre_of("RestartButton"), true);
  frames(1);
  // The button goes away with the pointer still down and will not see the release. It has to let
  // the action go as it leaves, or restart would stay held and the new round would restart again.
  build_scene();  // what the arena's restart does
  EXPECT_FALSE(tree.input().is_action_pressed("restart"));
}

TEST_F(HudTest, PointsOverVisibleTouchControls) {
  tree.input().set_touch_screen_reported(true);  // the touch controls show
  frames(1);
  const glm::vec2 stick = centre_of("TouchJoystick");
  const glm::vec2 jump = centre_of("JumpButton");
  // The middle of the screen lies clear of the touch controls, so a tap there is left for the
  // game.
  const glm::vec2 middle = ui.viewport_size() * 0.5f;
  EXPECT_TRUE(hud->is_point_over_touch_controls(stick));
  EXPECT_TRUE(hud->is_point_over_touch_controls(jump));
  EXPECT_TRUE(hud->is_point_over_touch_controls(centre_of("DuckButton")));
  EXPECT_TRUE(hud->is_point_over_touch_controls(centre_of("SprintButton")));
  EXPECT_FALSE(hud->is_point_over_touch_controls(middle));
  state().phase = Phase::LOST;
  frames(1);
  // The same points as above, taken before the controls were hidden: a hidden control must not
  // claim them.
  EXPECT_FALSE(hud->is_point_over_touch_controls(stick));
  EXPECT_FALSE(hud->is_point_over_touch_controls(jump));
}

// --- announcements

namespace {

// What a label showed, frame by frame: the times at which its text (while shown) changed.
struct Showing {
  // Seconds since the countdown was started, adding up DT for each frame stepped.
  double at;
  std::string text;
};

}  // namespace

class CountdownTest : public HudTest {
 protected:
  // Runs a countdown and notes each text the moment it appears, and when the label hides.
  std::vector<Showing> run(double duration, double* hidden_at, bool pause_midway = false) {
    state().phase = Phase::PLAYING;
    frames(1);
    auto* label = child<engine::Label>("CountdownLabel");
    std::vector<Showing> seen;
    double t = 0.0;
    // Started before the loop, so the first text is noted at time 0, ahead of the first frame.
    hud->start(hud->show_wave_countdown(3, duration));
    *hidden_at = -1.0;
    // Gives up after ten seconds. A label that does not hide leaves hidden_at at -1, and the
    // caller's check fails instead of the test running on without end.
    for (int i = 0; i < 60 * 10 && *hidden_at < 0.0; ++i) {
      // Adds an entry only when the text differs from the last one noted, so a number that stays
      // up for a second is listed once.
      if (label->visible() && (seen.empty() || seen.back().text != label->text()))
        seen.push_back({t, label->text()});
      // Frame 120 is 2.0 s in. The pause is not lifted again, so the rest of the countdown runs
      // under it.
      if (pause_midway && i == 120) tree.set_paused(true);
      tree.frame(DT);
      t += DT;
      if (!label->visible()) *hidden_at = t;
    }
    return seen;
  }
};

TEST_F(CountdownTest, CountsWholeSecondsOverTheDuration) {
  struct Case {
    double duration;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {5.0, {"5", "4", "3", "2", "1"}}, {2.5, {"3", "2", "1"}}, {1.0, {"1"}}, {0.0, {}}, {-1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    // The recorder keeps its list from one case to the next, so the ticks are counted from here.
    const size_t ticks_before = plays_of(audio().oneshot_plays, "countdown_tick");
    double hidden_at = 0.0;
    const auto seen = run(c.duration, &hidden_at);
    // One more than the numbers, for the opening line. ASSERT stops here if the counts differ,
    // since the loop below indexes by the expected one.
    ASSERT_EQ(seen.size(), c.numbers.size() + 1);
    EXPECT_EQ(seen[0].text, "Wave 3 incoming...");
    EXPECT_NEAR(seen[0].at, 0.0, 1e-9);
    const int n = static_cast<int>(c.numbers.size());
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(seen[i + 1].text, c.numbers[i]);
      // The opening line lasts 0.7 s and the numbers share the duration evenly. 2.5 s rounds up to
      // 3 numbers of 0.83 s each, so 3 comes at 0.7, 2 at 1.53 and 1 at 2.37.
      EXPECT_NEAR(seen[i + 1].at, 0.7 + i * c.duration / n, SLACK);
    }
    // A duration of zero or less counts nothing, and the label goes with the opening line at 0.7
    // s.
    EXPECT_NEAR(hidden_at, 0.7 + std::max(c.duration, 0.0), SLACK);
    EXPECT_EQ(plays_of(audio().oneshot_plays, "countdown_tick") - ticks_before, c.numbers.size());
  }
}

TEST_F(CountdownTest, NumbersPulseAndFade) {
  state().phase = Phase::PLAYING;
  frames(1);
  auto* label = child<engine::Label>("CountdownLabel");
  hud->start(hud->show_wave_countdown(2, 1.0));
  // Read before the first frame: the label must start out unseen and small, or it would flash at
  // full size for a moment.
  EXPECT_FLOAT_EQ(label->opacity(), 0.0f);
  EXPECT_FLOAT_EQ(label->scale(), 0.6f);
  frames(18);  // 0.3 s: the intro is in
  EXPECT_NEAR(label->opacity(), 1.0f, 1e-4);
  EXPECT_NEAR(label->scale(), 1.0f, 1e-4);
  frames(25);  // 0.72 s: "1" has just appeared, small and opaque
  EXPECT_EQ(label->text(), "1");
  EXPECT_LT(label->scale(), 0.8f);
  frames(24);  // 1.12 s: the pulse has reached its size
  EXPECT_NEAR(label->scale(), 1.2f, 1e-3);
  EXPECT_FLOAT_EQ(label->opacity(), 1.0f);
  frames(33);  // 1.67 s: faded out, not yet hidden
  EXPECT_NEAR(label->opacity(), 0.0f, 1e-4);
  EXPECT_TRUE(label->visible());
  // The steps add up to 103 frames, 1.717 s, just past the 1.7 s made up of the opening 0.7 and
  // the 1.0 s counted.
  frames(3);  // 1.72 s
  EXPECT_FALSE(label->visible());
}

TEST_F(CountdownTest, RunsOnThroughThePause) {
  double hidden_at = 0.0;
  const auto seen = run(5.0, &hidden_at, /*pause_midway=*/true);
  // The opening line and five numbers, the same as without a pause; the end at 0.7 + 5.0 s does
  // not move either.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_NEAR(hidden_at, 5.7, SLACK);
}

TEST_F(HudTest, WaveBannerTextAndTiming) {
  EXPECT_EQ(HUD::wave_banner_text(4, 8, 2.1125), "Wave 4 \xE2\x80\x94 Balls x8, Speed x2.11!");
  state().phase = Phase::PLAYING;
  frames(1);
  auto* banner = child<engine::Label>("WaveBanner");
  // Run through the HUD like the countdown. The values at the start are read at once, and the
  // steps below then add up to 132 frames, or 2.2 s.
  hud->start(hud->show_wave_banner(4, 8, 2.1125));
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(banner->text(), "Wave 4 \xE2\x80\x94 Balls x8, Speed x2.11!");
  EXPECT_FLOAT_EQ(banner->opacity(), 0.0f);
  EXPECT_FLOAT_EQ(banner->scale(), 0.5f);
  frames(15);  // 0.25 s: in, overshooting
  // The fade is complete by now while the size is still above 1, so the two must not be tied to
  // one curve.
  EXPECT_NEAR(banner->opacity(), 1.0f, 1e-4);
  EXPECT_NEAR(banner->scale(), 1.15f, 1e-3);
  frames(12);  // 0.45 s: settled
  EXPECT_NEAR(banner->scale(), 1.0f, 1e-4);
  frames(75);  // 1.7 s: still held
  EXPECT_NEAR(banner->opacity(), 1.0f, 1e-4);
  frames(24);  // 2.1 s: fading out
  EXPECT_LT(banner->opacity(), 0.3f);
  EXPECT_TRUE(banner->visible());
  frames(6);  // 2.2 s
  EXPECT_FALSE(banner->visible());
}

// A wave's announcements under way when the round ends stop with it, and no new one starts
// over the summary or the level-clear banner.
TEST_F(HudTest, TheRoundsEndStopsTheWavesAnnouncements) {
  auto* countdown = child<engine::Label>("CountdownLabel");
  auto* banner = child<engine::Label>("WaveBanner");
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "won" : "lost");
    build_scene();
    // The labels are fetched again because build_scene() has just replaced the HUD they belonged
    // to.
    countdown = child<engine::Label>("CountdownLabel");
    banner = child<engine::Label>("WaveBanner");
    state().reset();
    state().campaign_mode = won;
    state().phase = Phase::PLAYING;
    frames(1);
    hud->start(hud->show_wave_countdown(2, 5.0));
    // Started while the countdown is still running, to show that the banner pushes it aside.
    hud->start(hud->show_wave_banner(1, 2, 1.25));
    frames(60);
    ASSERT_TRUE(banner->visible());
    ASSERT_FALSE(countdown->visible()) << "the banner took over from the countdown";
    // The banner has hidden the countdown, so it is shown by hand: the end of the round must find
    // both labels up and hide both.
    countdown->show();
    const size_t ticks = plays_of(audio().oneshot_plays, "countdown_tick");
    if (won) {
      state().register_level_cleared();
    } else {
      state().register_hit();
    }
    EXPECT_FALSE(countdown->visible());
    EXPECT_FALSE(banner->visible());
    // Asks for a new banner after the end. The loop below would catch it in any frame in which it
    // showed.
    hud->start(hud->show_wave_banner(2, 4, 1.5));
    // Six seconds, longer than the 5.7 s the countdown would have taken, so a leftover of it would
    // have had time to show or tick.
    for (int i = 0; i < 60 * 6; ++i) {
      frames(1);
      ASSERT_FALSE(countdown->visible() || banner->visible()) << "frame " << i;
    }
    EXPECT_EQ(plays_of(audio().oneshot_plays, "countdown_tick"), ticks);
  }
}

TEST_F(HudTest, WaveBannerIsCentredOnItsPlace) {
  frames(1);
  auto* banner = child<engine::Label>("WaveBanner");
  // Scaling works around the pivot. In the middle it makes the text grow evenly to both sides; a
  // frame runs first so that the size is settled.
  EXPECT_EQ(banner->pivot_offset(), banner->size() * 0.5f);
  EXPECT_EQ(child("CountdownLabel")->pivot_offset(), child("CountdownLabel")->size() * 0.5f);
}

TEST_F(HudTest, ProgressCuesOnlyInTheCampaign) {
  auto cues = [this] {
    // Counts by the start of the name, as several cues can be up at once and need not share one
    // exact name.
    int n = 0;
    for (size_t i = 0; i < hud->child_count(); ++i)
      if (hud->child(i)->name().rfind("ProgressCue", 0) == 0) ++n;
    return n;
  };
  state().phase = Phase::PLAYING;
  frames(1);
  // The three events that could raise a cue, sent in endless play, where none may appear.
  state().register_near_miss(0.2);
  state().register_door_hit();
  state().register_bot_kill();
  EXPECT_EQ(cues(), 0);

  state().campaign_mode = true;
  // The style's name is used in the cue for a bot, so it is set before the kill.
  state().set_bot_skin("Robot");
  frames(1);
  state().register_near_miss(0.2);
  state().register_bot_kill();
  ASSERT_EQ(cues(), 2);
  std::vector<std::string> texts;
  for (size_t i = 0; i < hud->child_count(); ++i)
    if (auto* l = dynamic_cast<engine::Label*>(hud->child(i));
        l && l->name().rfind("ProgressCue", 0) == 0)
      texts.push_back(l->text());
  // The cues stand among the children in the order of their events, so the near miss comes first.
  EXPECT_EQ(texts, (std::vector<std::string>{"Near miss!", "+1 Robot"}));
  frames(40);  // 0.67 s: both have flown and freed themselves
  EXPECT_EQ(cues(), 0);
}

TEST_F(HudTest, ProgressCueFliesFromTheMiddleIntoTheStatusLine) {
  state().campaign_mode = true;
  state().phase = Phase::PLAYING;
  frames(1);
  hud->show_progress_cue("Crack!");
  engine::Label* cue = nullptr;
  for (size_t i = 0; i < hud->child_count(); ++i)
    if (hud->child(i)->name().rfind("ProgressCue", 0) == 0)
      cue = dynamic_cast<engine::Label*>(hud->child(i));
  ASSERT_NE(cue, nullptr);
  // The cue flies across the middle of the screen, so it must let clicks through to what lies
  // beneath.
  EXPECT_EQ(cue->mouse_filter(), engine::MouseFilter::IGNORE);
  EXPECT_EQ(cue->z_index(), 10);
  EXPECT_EQ(cue->get_theme_font_size(), 28);
  const glm::vec2 centre = cue->position() + cue->size() * 0.5f;
  EXPECT_NEAR(centre.x, ui.viewport_size().x * 0.5f, 1.0f);
  EXPECT_NEAR(centre.y, ui.viewport_size().y * 0.5f, 1.0f);
  frames(12);  // 0.2 s: slow start, not yet fading
  EXPECT_FLOAT_EQ(cue->opacity(), 1.0f);
  const glm::vec2 target = child("StatsLabel/LevelStatusLabel")->global_position();
  // The top left corner of the cue when centred, worked out before it moves. The distances below
  // compare corner with corner.
  const glm::vec2 start = centre - cue->size() * 0.5f;
  // After 12 frames it has covered under a tenth of the way, while an even flight would have gone
  // much further.
  EXPECT_LT(glm::length(cue->position() - start), 0.1f * glm::length(target - start));
  frames(21);  // 0.55 s: most of the way, small and faint
  // 12 and 21 frames make 33, or 0.55 s: less than three tenths of the way is left, and the cue
  // has shrunk and faded as it nears the line.
  EXPECT_LT(glm::length(cue->position() - target), 0.3f * glm::length(target - start));
  EXPECT_LT(cue->scale(), 0.6f);
  EXPECT_LT(cue->opacity(), 0.2f);
}
