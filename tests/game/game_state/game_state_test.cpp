/*
 * Tests the round state: its phases, the difficulty ramp with clock and score, the reports of
 * hits, clears, near misses, doors and bots, and the watchdog that releases stuck input actions.
 * Most tests call reset() to enter PLAYING and then process() with chosen frame lengths, so times
 * and scores can be worked out by hand. The ramp tests listen to difficulty_increased and compare
 * the recorded steps with a schedule. The watchdog tests replace the clock, send input through the
 * tree and then force a check.
 */
#include "game/game_state/game_state.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/resources.hpp"
#include "support/game_fixture.hpp"

using game::BallGrowthMode;
using game::DifficultyPresets;
using game::GameState;
using game::Phase;

namespace {

class GameStateTest : public test_support::GameFixture {
 protected:
  struct Step {
    double at_time;
    int balls;
    double speed;
  };

  // Records every difficulty step with the round time at which it came.
  void record_steps() {
    // Clearing on each call lets a test with several presets start every case with an empty list.
    steps.clear();
    // The connection lasts for the whole test, so a second one would record each step twice.
    if (_recording) return;
    _recording = true;
    state().difficulty_increased.connect([this](double speed, int balls) {
      // The state already holds the new values when subscribers hear of them.
      EXPECT_EQ(state().speed_multiplier, speed);
      EXPECT_EQ(state().target_ball_count, balls);
      steps.push_back({state().survival_time, balls, speed});
    });
  }

  // Advances in frames that each end exactly on the current tier's deadline.
  void advance_one_step() {
    // Indexes the table directly, so tier_index() must lie inside it; after a switch to a shorter
    // table, call reset() or process() first.
    const auto& tier = state().difficulty_tiers[state().tier_index()];
    // Subtracting the time already spent in the tier makes the frame end on the deadline with
    // nothing to carry over.
    state().process(tier.duration - state().ramp_timer());
  }

  std::vector<Step> steps;

 private:
  // True once the step handler is connected.
  bool _recording = false;
};

}  // namespace

TEST_F(GameStateTest, ProcessStartValues) {
  const GameState& gs = state();
  // A new state waits in AIMING, which counts neither as playing nor as over; reset() is what
  // starts play.
  EXPECT_EQ(gs.phase, Phase::AIMING);
  EXPECT_FALSE(gs.is_playing());
  EXPECT_FALSE(gs.is_round_over());
  EXPECT_EQ(gs.target_ball_count, 1);
  EXPECT_EQ(gs.speed_multiplier, 1.0);
  EXPECT_EQ(gs.wave_number, 1);
  EXPECT_EQ(gs.difficulty_preset_name, "Medium");
  EXPECT_EQ(gs.difficulty_tiers.data(), DifficultyPresets::MEDIUM.data());
  EXPECT_TRUE(gs.ramp_enabled);
  EXPECT_EQ(gs.room_shape, game::RoomPresets::CLASSIC);
  EXPECT_EQ(gs.room_shape_name, "Classic");
  EXPECT_EQ(gs.room_size_name, "Medium");
  EXPECT_EQ(gs.character_skin_name, "chibi");
  EXPECT_EQ(gs.ball_skin_name, "checker");
  EXPECT_EQ(gs.room_skin_name, "placeholder");
  EXPECT_EQ(gs.bot_skin_name, "Coin");
  EXPECT_FALSE(gs.music_enabled);
  EXPECT_FALSE(gs.character_faces_camera);
  EXPECT_FALSE(gs.campaign_mode);
  EXPECT_EQ(gs.selected_level_id, "");
}

TEST_F(GameStateTest, MediumScheduleOverFiveSteps) {
  record_steps();
  state().reset();
  // Frames of exactly one tier each: every sum below is exact in binary.
  for (int i = 0; i < 5; ++i) state().process(10.0);
  // Medium doubles the balls twice and then adds one per step. The speed is multiplied by 1.25,
  // 1.25, 1.15 and then 1.05 for each further step: 1.5625 x 1.15 = 1.796875.
  const Step expected[] = {{10.0, 2, 1.25},
                           {20.0, 4, 1.5625},
                           {30.0, 5, 1.796875},
                           {40.0, 6, 1.88671875},
                           {50.0, 7, 1.9810546875}};
  ASSERT_EQ(steps.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(steps[i].at_time, expected[i].at_time);
    EXPECT_EQ(steps[i].balls, expected[i].balls);
    EXPECT_DOUBLE_EQ(steps[i].speed, expected[i].speed);
  }
  // Score grows by balls x speed x 10 per second, and each frame is paid at the values held before
  // its step: 100 x (1 + 2.5 + 6.25 + 8.984375 + 11.3203125) = 3005.46875.
  EXPECT_DOUBLE_EQ(state().score, 3005.46875);
  // The rate per second after the fifth step, 7 x 1.9810546875 x 10; the next test uses it for its
  // one extra frame.
  EXPECT_DOUBLE_EQ(state().target_ball_count * state().speed_multiplier * 10.0, 138.673828125);
}

TEST_F(GameStateTest, SixtyFramesASecondKeepTheSchedule) {
  record_steps();
  state().reset();
  // The extra frame lets the fifth step arrive even if the rounded sum falls just short of 50 s.
  frames(50 * 60 + 1);
  ASSERT_EQ(steps.size(), 5u);
  // Summed 1/60 s frames may reach a deadline one frame late, never more.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(steps[i].at_time, 10.0 * (i + 1), 1.5 / 60.0);
  // One frame at the new rate is added to the exact total, and the tolerance is about one such
  // frame, since each step may come a frame late.
  EXPECT_NEAR(state().score, 3005.46875 + 138.673828125 / 60.0, 140.0 / 60.0);
}

TEST_F(GameStateTest, LongFrameStepsOnceAndCarriesTheRest) {
  state().reset();
  // The frame spans two 10 s tiers, but only one step is taken and 25 - 10 = 15 s stay on the
  // timer.
  state().process(25.0);
  EXPECT_EQ(state().target_ball_count, 2);
  EXPECT_EQ(state().speed_multiplier, 1.25);
  EXPECT_DOUBLE_EQ(state().ramp_timer(), 15.0);
  // A frame of no length still spends the carried time: 15 s covers the next 10 s tier and leaves
  // 5, too little for a third step.
  state().process(0.0);
  EXPECT_EQ(state().target_ball_count, 4);
  EXPECT_EQ(state().speed_multiplier, 1.5625);
  EXPECT_DOUBLE_EQ(state().ramp_timer(), 5.0);
  state().process(0.0);
  EXPECT_EQ(state().target_ball_count, 4);
}

TEST_F(GameStateTest, EveryTableWaitsEachTierThenRepeatsTheLast) {
  struct Case {
    const char* preset;
    std::vector<double> step_times;  // the first n + 2 steps of an n-tier table
    std::vector<int> balls;
  };
  // Easy waits 15 s and then 10 s per step; Hard waits 8 s three times and then 10 s. The two
  // steps beyond each table's length show the last tier repeating.
  const Case cases[] = {
      {"Easy", {15, 25, 35, 45, 55}, {2, 3, 4, 5, 6}},
      {"Medium", {10, 20, 30, 40, 50, 60}, {2, 4, 5, 6, 7, 8}},
      {"Hard", {8, 16, 24, 34, 44, 54, 64}, {2, 4, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    record_steps();
    state().set_difficulty_preset(c.preset);
    state().reset();
    for (size_t i = 0; i < c.step_times.size(); ++i) advance_one_step();
    ASSERT_EQ(steps.size(), c.step_times.size());
    for (size_t i = 0; i < c.step_times.size(); ++i) {
      EXPECT_DOUBLE_EQ(steps[i].at_time, c.step_times[i]) << "step " << i + 1;
      EXPECT_EQ(steps[i].balls, c.balls[i]) << "step " << i + 1;
    }
    // The index stops at the last tier instead of running past the end.
    EXPECT_EQ(state().tier_index(), state().difficulty_tiers.size() - 1);
  }
}

TEST_F(GameStateTest, SpeedReachesTheCeilingOnScheduleAndStaysThere) {
  struct Case {
    const char* preset;
    int ceiling_step;
    double ceiling_time;
    int ceiling_balls;
    int balls_after_50;
  };
  // For Medium, four steps give 1.88671875 and ten more at x1.05 pass 3, hence step 14. By then
  // the balls are at 5 after step 3 plus 11 more = 16, and at step 50 they are 5 + 47 = 52.
  const Case cases[] = {
      {"Medium", 14, 140.0, 16, 52}, {"Hard", 7, 64.0, 12, 55}, {"Easy", 32, 325.0, 33, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    state().set_difficulty_preset(c.preset);
    state().reset();
    int step = 0;
    // The limit of 100 steps ends the loop if the speed never reaches the ceiling, so the test
    // fails instead of hanging.
    while (state().speed_multiplier < GameState::MAX_SPEED_MULTIPLIER && step < 100) {
      advance_one_step();
      ++step;
    }
    EXPECT_EQ(step, c.ceiling_step);
    EXPECT_DOUBLE_EQ(state().survival_time, c.ceiling_time);
    EXPECT_EQ(state().target_ball_count, c.ceiling_balls);
    while (step < 50) {
      advance_one_step();
      ++step;
    }
    // Only the speed is held at the ceiling; the ball count goes on rising with each step.
    EXPECT_EQ(state().speed_multiplier, 3.0);
    EXPECT_EQ(state().target_ball_count, c.balls_after_50);
  }
}

TEST_F(GameStateTest, ClockAndScoreRunOnlyWhilePlaying) {
  state().phase = Phase::AIMING;
  state().process(5.0);
  EXPECT_EQ(state().survival_time, 0.0);
  EXPECT_EQ(state().score, 0.0);

  state().reset();
  state().process(1.5);
  EXPECT_EQ(state().survival_time, 1.5);
  // One ball at speed 1 earns 10 points a second, so 1.5 s gives 15.
  EXPECT_DOUBLE_EQ(state().score, 15.0);

  state().reset();
  // Balls and speed are set by hand to separate the score formula from the ramp: 3 x 2 x 10 x 1 s
  // = 60.
  state().target_ball_count = 3;
  state().speed_multiplier = 2.0;
  state().process(1.0);
  EXPECT_DOUBLE_EQ(state().score, 60.0);

  state().reset();
  // With the ramp off, 200 s bring no step, but clock and score still run: 1 x 1 x 10 x 200 =
  // 2000.
  state().ramp_enabled = false;
  state().process(100.0);
  state().process(100.0);
  EXPECT_EQ(state().target_ball_count, 1);
  EXPECT_EQ(state().survival_time, 200.0);
  EXPECT_DOUBLE_EQ(state().score, 2000.0);
}

TEST_F(GameStateTest, ResetStartsAFreshRoundAndKeepsTheChoices) {
  state().set_difficulty_preset("Hard");
  state().set_room_shape("Octagon");
  state().set_ball_skin("lava");
  state().campaign_mode = true;
  state().selected_level_id = "level_3";
  state().level_objective_status_text = "Near misses: 2 / 8";
  state().reset();
  // Eight seconds complete Hard's first tier, so balls, speed and tier index have all left their
  // starting values before the second reset.
  state().process(8.0);
  state().register_hit();
  state().register_door_hit();
  state().bots_remaining = 4;
  state().wave_number = 3;

  state().reset();
  EXPECT_TRUE(state().is_playing());
  EXPECT_FALSE(state().is_game_over());
  EXPECT_EQ(state().hit_count, 0);
  EXPECT_EQ(state().door_hit_count, 0);
  EXPECT_EQ(state().bots_remaining, 0);
  EXPECT_EQ(state().target_ball_count, 1);
  EXPECT_EQ(state().speed_multiplier, 1.0);
  EXPECT_EQ(state().score, 0.0);
  EXPECT_EQ(state().survival_time, 0.0);
  EXPECT_EQ(state().wave_number, 1);
  EXPECT_EQ(state().ramp_timer(), 0.0);
  EXPECT_EQ(state().tier_index(), 0u);
  // From here on come the player's choices and the campaign fields, which a reset must leave
  // alone, even the objective's status text.
  EXPECT_EQ(state().difficulty_preset_name, "Hard");
  EXPECT_EQ(state().difficulty_tiers.data(), DifficultyPresets::HARD.data());
  EXPECT_EQ(state().room_shape_name, "Octagon");
  EXPECT_EQ(state().room_shape, game::RoomPresets::OCTAGON);
  EXPECT_EQ(state().ball_skin_name, "lava");
  EXPECT_TRUE(state().campaign_mode);
  EXPECT_EQ(state().selected_level_id, "level_3");
  EXPECT_EQ(state().level_objective_status_text, "Near misses: 2 / 8");

  // A reset goes straight to PLAYING, also from AIMING.
  state().phase = Phase::AIMING;
  state().reset();
  EXPECT_EQ(state().phase, Phase::PLAYING);
}

TEST_F(GameStateTest, PresetSelectionSwapsTableAndNameButNotTheRampPosition) {
  state().reset();
  // Completes the first Medium tier, which leaves the index at 1 and the timer at 0; the three
  // preset changes below must not move either.
  state().process(10.0);
  state().set_difficulty_preset("Hard");
  EXPECT_EQ(state().difficulty_tiers.data(), DifficultyPresets::HARD.data());
  state().set_difficulty_preset("Easy");
  EXPECT_EQ(state().difficulty_tiers.data(), DifficultyPresets::EASY.data());
  EXPECT_EQ(state().difficulty_preset_name, "Easy");
  state().set_difficulty_preset("nonsense");
  EXPECT_EQ(state().difficulty_tiers.data(), DifficultyPresets::MEDIUM.data());
  // An unknown preset keeps its name as given while the Medium table is used.
  EXPECT_EQ(state().difficulty_preset_name, "nonsense");
  EXPECT_EQ(state().tier_index(), 1u);
  EXPECT_EQ(state().ramp_timer(), 0.0);
}

TEST_F(GameStateTest, AnIndexPastAShorterTableReadsItsLastTier) {
  state().set_difficulty_preset("Hard");
  state().reset();
  // Four steps bring the index to 4, the last of Hard's five tiers.
  for (int i = 0; i < 4; ++i) advance_one_step();
  ASSERT_EQ(state().tier_index(), 4u);
  state().set_difficulty_preset("Easy");  // three tiers; the index stays at 4 until a reset
  const int balls = state().target_ball_count;
  // Index 4 lies beyond Easy's three tiers, so the last one supplies both the wait and the growth
  // of one ball; the step then brings the index back to 2.
  state().process(DifficultyPresets::EASY.back().duration);
  EXPECT_EQ(state().target_ball_count, balls + 1);
  EXPECT_EQ(state().tier_index(), 2u);
}

TEST_F(GameStateTest, HitEndsTheRoundOnceRecordsItAndPrintsOneLine) {
  int hits = 0;
  state().player_hit.connect([&] {
    ++hits;
    // Subscribers see the round already over and recorded.
    EXPECT_TRUE(state().is_game_over());
    EXPECT_EQ(services->player_stats.rounds_played, 1);
  });
  state().set_difficulty_preset("nonsense");
  state().reset();
  // The unknown preset runs on Medium's table, so this frame passes the 10 s step: 2 balls at
  // x1.25. The score is still 12.5 x 10 = 125, because the whole frame is paid at the values from
  // before the step.
  state().process(12.5);

  ::testing::internal::CaptureStdout();
  state().register_hit();
  // The second hit finds the round over and must not print, signal or count again.
  state().register_hit();
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(out, "Player hit! Survived 12.5s (x1.25 speed, 2 balls, score 125.0)\n");
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(state().hit_count, 1);
  EXPECT_EQ(state().phase, Phase::LOST);
  EXPECT_EQ(services->player_stats.rounds_played, 1);
  // Bests are filed under the name as given, not under the table it fell back to, so Medium stays
  // without a round.
  EXPECT_EQ(services->player_stats.get_preset_best("nonsense").best_score, state().score);
  EXPECT_DOUBLE_EQ(services->player_stats.get_preset_best("nonsense").best_survival_time, 12.5);
  EXPECT_EQ(services->player_stats.get_preset_best("Medium").rounds_played, 0);
}

TEST_F(GameStateTest, LevelClearWinsOnceAndOnlyBeforeTheRoundIsOver) {
  int clears = 0;
  state().level_cleared.connect([&] { ++clears; });
  state().selected_level_id = "level_2";

  state().reset();
  state().register_hit();
  // The round is already lost, so the clear is ignored: no phase change, no signal, no saved
  // level.
  state().register_level_cleared();
  EXPECT_EQ(state().phase, Phase::LOST);
  EXPECT_EQ(clears, 0);
  EXPECT_FALSE(services->level_progress.is_cleared("level_2"));

  state().reset();
  // A clear counts while still aiming as well, since an objective with a zero target is met before
  // play begins.
  state().phase = Phase::AIMING;
  state().register_level_cleared();
  EXPECT_EQ(state().phase, Phase::WON);
  EXPECT_TRUE(state().is_round_over());
  EXPECT_FALSE(state().is_game_over());
  // The phase is WON by now, so a repeated report has no effect.
  state().register_level_cleared();
  EXPECT_EQ(clears, 1);

  state().reset();
  state().process(3.0);
  state().register_level_cleared();
  EXPECT_EQ(clears, 2);
  // Three seconds at 10 points a second make 30, which replaces the best of the earlier clear at
  // score 0, while the id stays listed once.
  EXPECT_DOUBLE_EQ(services->level_progress.level_best_scores.at("level_2"), 30.0);
  EXPECT_EQ(services->level_progress.cleared_level_ids, std::vector<std::string>{"level_2"});
}

TEST_F(GameStateTest, NearMissDoorAndBotReports) {
  std::vector<double> gaps;
  int doors = 0, bots = 0;
  state().near_miss.connect([&](double gap) { gaps.push_back(gap); });
  state().door_hit.connect([&] { ++doors; });
  state().bot_killed.connect([&] { ++bots; });

  // Outside PLAYING a near miss is dropped, but door hits and bot kills are still reported.
  state().phase = Phase::AIMING;
  state().register_near_miss(0.2);
  state().register_door_hit();
  state().register_bot_kill();
  EXPECT_TRUE(gaps.empty());
  EXPECT_EQ(doors, 1);
  EXPECT_EQ(state().door_hit_count, 1);
  EXPECT_EQ(bots, 1);
  // With no bots left the kill is signalled, yet the counter stops at 0 instead of going negative.
  EXPECT_EQ(state().bots_remaining, 0);

  state().reset();
  state().bots_remaining = 2;
  state().register_near_miss(0.2);
  state().register_bot_kill();
  EXPECT_EQ(gaps, std::vector<double>{0.2});
  EXPECT_EQ(state().bots_remaining, 1);

  state().register_hit();
  // The hit ended the round, so this near miss is dropped and the list keeps its one entry.
  state().register_near_miss(0.3);
  EXPECT_EQ(gaps.size(), 1u);
}

TEST(GameStateArithmetic, GrowBallCount) {
  EXPECT_EQ(GameState::grow_ball_count(BallGrowthMode::DOUBLE, 5), 10);
  EXPECT_EQ(GameState::grow_ball_count(BallGrowthMode::ADD_ONE, 5), 6);
  // A growth mode outside the enum leaves the count as it is.
  EXPECT_EQ(GameState::grow_ball_count(static_cast<BallGrowthMode>(7), 5), 5);
}

TEST_F(GameStateTest, RoomSelectionsResolveThroughTheCatalogue) {
  state().set_room_shape("Octagon");
  state().set_room_size("Large");
  EXPECT_EQ(state().room_shape, game::RoomPresets::get_preset("Octagon", "Large"));
  // Shape and size are stored separately, so a new shape is looked up with the size chosen
  // earlier.
  state().set_room_shape("Corridor");
  EXPECT_EQ(state().room_size_name, "Large");
  EXPECT_EQ(state().room_shape, game::RoomPresets::get_preset("Corridor", "Large"));
  // Unknown names are kept as given; the room falls back.
  state().set_room_shape("Triangle");
  state().set_room_size("Tiny");
  EXPECT_EQ(state().room_shape_name, "Triangle");
  EXPECT_EQ(state().room_size_name, "Tiny");
  EXPECT_EQ(state().room_shape, game::RoomPresets::CLASSIC);

  state().set_character_skin("robot");
  state().set_room_skin("brick");
  state().set_bot_skin("Ghost");
  EXPECT_EQ(state().character_skin_name, "robot");
  EXPECT_EQ(state().room_skin_name, "brick");
  EXPECT_EQ(state().bot_skin_name, "Ghost");
}

TEST(GameStateMusic, MusicSwitchStartsAndStopsTheTheme) {
  test_support::TempDir dir;
  engine::SceneTree tree;
  tree.os().set_data_dir(dir.path());
  tree.os().set_headless(false);
  engine::Resources resources(dir.path());
  // The temporary directory holds no audio files; the listing alone gives the theme its single
  // track.
  resources.set_listing("assets/audio/music/theme", {"one.ogg"});
  tree.provide<engine::Resources>(&resources);
  engine::NullAudio audio;
  engine::attach_audio(tree, audio);
  game::Services services(tree);
  GameState& gs = services.game_state;

  gs.set_music_enabled(true);
  EXPECT_TRUE(gs.music_enabled);
  EXPECT_TRUE(services.music_player.is_playing());
  ASSERT_EQ(audio.plays.size(), 1u);
  gs.set_music_enabled(true);  // a playing theme is not restarted
  EXPECT_EQ(audio.plays.size(), 1u);
  gs.set_music_enabled(false);
  EXPECT_FALSE(gs.music_enabled);
  EXPECT_FALSE(services.music_player.is_playing());
  // Runs a frame after the stop, so that a player reacting late to the ended track would show up
  // as a second play.
  tree.frame(1.0 / 60.0);
  EXPECT_EQ(audio.plays.size(), 1u);  // stopping starts no next track
}

// The stuck-key watchdog, on a clock the test sets.
class StuckKeyWatchdogTest : public test_support::GameFixture {
 protected:
  StuckKeyWatchdogTest() {
    // The watchdog reads the time from here, so a test ages a key by raising now, without waiting
    // or running frames.
    tree.os().set_clock([this] { return now; });
  }
  void key(engine::KeyCode code, bool pressed, bool echo = false) {
    // Goes through the tree like a real key, so it sets the mapped action and also reaches the
    // state that stamps it.
    engine::InputEventKey event(code, pressed, echo);
    tree.input_event(event);
  }
  void mouse(engine::MouseButton button, bool pressed) {
    engine::InputEventMouseButton event(button, pressed, {0.0f, 0.0f});
    tree.input_event(event);
  }
  // One check, whatever the timer held.
  void check() { state().process(GameState::STUCK_KEY_CHECK_INTERVAL_SEC); }
  bool pressed(const char* action) { return tree.input().is_action_pressed(action); }

  // The test clock, in the same unit as the watchdog's timeout of 3000.
  uint64_t now = 1000;
};

TEST_F(StuckKeyWatchdogTest, ReleasesOnlyActionsWhoseStampIsOlderThanTheTimeout) {
  struct Case {
    uint64_t age;
    bool kept;
  };
  // The limit itself still counts as fresh: an age of 3000 is kept and 3001 is released.
  for (const Case c : {Case{2999, true}, Case{3000, true}, Case{3001, false}}) {
    SCOPED_TRACE(c.age);
    now = 1000;
    key(SDLK_w, true);
    now = 1000 + c.age;
    check();
    EXPECT_EQ(pressed("move_forward"), c.kept);
    // Lets go of the key so that the next case begins with a new press, stamped at 1000 again.
    key(SDLK_w, false);
  }
}

TEST_F(StuckKeyWatchdogTest, UnstampedActionsAreNeverReleased) {
  // A direct press sends no event, so the action has no stamp and the watchdog has no age to judge
  // it by.
  tree.input().action_press("sprint");  // a screen button
  engine::InputEventJoypadMotion stick(engine::JoyAxis::LEFT_X, -1.0f);
  tree.input_event(stick);  // an axis does not stamp
  now += 100000;
  check();
  EXPECT_TRUE(pressed("sprint"));
  EXPECT_TRUE(pressed("move_left"));
  EXPECT_FALSE(state().last_action_event_time("move_left").has_value());

  // Pointer motion does not stamp either.
  engine::InputEventMouseMotion motion({1.0f, 1.0f}, {1.0f, 0.0f});
  tree.input_event(motion);
  EXPECT_FALSE(state().last_action_event_time("throw").has_value());
}

TEST_F(StuckKeyWatchdogTest, AutoRepeatKeepsEveryHeldActionAlive) {
  mouse(engine::MouseButton::LEFT, true);  // "throw"
  key(SDLK_w, true);
  // The echo of W arrives 2500 after both presses and renews the stamps of all held actions, the
  // mouse button's included.
  now += 2500;
  key(SDLK_w, true, /*echo=*/true);
  EXPECT_EQ(state().last_action_event_time("throw"), now);
  // This is 5500 after the presses but exactly 3000 after the echo, so both actions survive; one
  // tick more releases them.
  now += 3000;
  check();
  EXPECT_TRUE(pressed("throw"));
  EXPECT_TRUE(pressed("move_forward"));
  now += 1;
  check();
  EXPECT_FALSE(pressed("throw"));
  EXPECT_FALSE(pressed("move_forward"));
}

TEST_F(StuckKeyWatchdogTest, AStampedActionHeldOnByAScreenControlGoesWhenTheStampAges) {
  key(SDLK_t, true);
  now += 100;
  key(SDLK_t, false);  // releases stamp too
  // This press adds no stamp, so the one from the key's release is still the latest: 3000 later
  // the action is kept, at 3001 it goes.
  tree.input().action_press("throw");
  now += 3000;
  check();
  EXPECT_TRUE(pressed("throw"));
  now += 1;
  check();
  EXPECT_FALSE(pressed("throw"));
}

TEST_F(StuckKeyWatchdogTest, CheckRunsEveryQuarterSecondAndALongFrameRunsItOnce) {
  key(SDLK_w, true);
  now += 5000;
  // Half the 0.25 s interval: the key is long overdue, but nothing is checked until the timer
  // fills.
  state().process(0.125);
  EXPECT_TRUE(pressed("move_forward"));
  EXPECT_EQ(state().stuck_key_check_timer(), 0.125);
  state().process(0.125);
  EXPECT_FALSE(pressed("move_forward"));
  EXPECT_EQ(state().stuck_key_check_timer(), 0.0);

  key(SDLK_w, true);
  now += 5000;
  // A frame of four intervals checks once and zeroes the timer; unlike the ramp, no time is
  // carried over.
  state().process(1.0);
  EXPECT_FALSE(pressed("move_forward"));
  EXPECT_EQ(state().stuck_key_check_timer(), 0.0);
}

TEST_F(StuckKeyWatchdogTest, FocusLossReleasesEverythingAtOnceEvenWhenPaused) {
  key(SDLK_w, true);
  mouse(engine::MouseButton::LEFT, true);
  engine::InputEventJoypadButton jump(engine::JoyButton::A, true);
  tree.input_event(jump);
  tree.input().action_press("sprint");
  const auto stamp = state().last_action_event_time("move_forward");
  // Paused, the periodic check would not run, so the release must come from the focus loss itself.
  // It also covers the sprint press, which has no stamp.
  tree.set_paused(true);
  tree.focus_lost();
  for (const char* action : {"move_forward", "throw", "dodge_jump", "sprint"})
    EXPECT_FALSE(pressed(action)) << action;
  // Releasing on focus loss sends no stamping event, so the old stamp remains.
  EXPECT_EQ(state().last_action_event_time("move_forward"), stamp);
}

TEST_F(StuckKeyWatchdogTest, PauseStopsStampingAndChecking) {
  key(SDLK_w, true);
  tree.set_paused(true);
  now += 2000;
  // Pressed during the pause, this key sets its action but gets no stamp, so it outlives the check
  // that releases W.
  key(SDLK_d, true);
  EXPECT_FALSE(state().last_action_event_time("move_right").has_value());
  now += 5000;
  frames(60);  // the services' runner is pausable
  EXPECT_TRUE(pressed("move_forward"));
  tree.set_paused(false);
  // Sixteen frames make about 0.267 s, enough for one 0.25 s check; fifteen could fall just short
  // through rounding.
  frames(16);
  EXPECT_FALSE(pressed("move_forward"));
  EXPECT_TRUE(pressed("move_right"));  // never stamped
}
