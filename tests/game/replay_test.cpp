// Rounds recorded from scripted input and replayed headless: the same hit line, the same
// final positions, the same change to the records, and a replay that notices when the
// game goes another way than its recording.
#include "game/game.hpp"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "engine/core/node3d.hpp"
#include "game/game_state/player_stats.hpp"
#include "game/services.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::ExternalEvent;
using engine::InputEventKey;
using engine::InputEventMouseMotion;

// The step counts from 0 and names the step before which the event is queued, so an event at 0 is
// already waiting when the first step runs.
struct ScriptedEvent {
  uint64_t step;
  ExternalEvent event;
};

// One parameter of the suite below. The name ends up in the test's name, so it must be unique and
// hold only letters, digits and underscores. The events must be sorted by step, because record()
// walks them once with a single cursor.
struct Script {
  const char* name;
  std::vector<std::string> user_args;
  std::vector<ScriptedEvent> events;
};

// A key held from one step to another.
void hold(std::vector<ScriptedEvent>& events, engine::KeyCode key, uint64_t from, uint64_t to) {
  // The key is down for to - from steps: {SDLK_SPACE, 5, 9} has it down for steps 5 to 8, with the
  // release queued just before step 9.
  events.push_back({from, InputEventKey(key, true)});
  events.push_back({to, InputEventKey(key, false)});
}

// Merges the parts into one timeline. The order matters to record(): it looks only at the next
// event, so one whose step had already passed would block the cursor and no later event would be
// sent.
std::vector<ScriptedEvent> script(std::initializer_list<std::vector<ScriptedEvent>> parts) {
  std::vector<ScriptedEvent> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  // Stable, so that events of one step keep the order they were written in. In "Lean" the release
  // of Q and the press of E both fall on step 30, and the release stays first.
  std::stable_sort(all.begin(), all.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.step < b.step; });
  return all;
}

// The result goes key by key, not by step: for "Move" the release of W at 50 comes before the
// press of A at 40. script() puts that right.
std::vector<ScriptedEvent> keys(std::initializer_list<std::tuple<engine::KeyCode, uint64_t, uint64_t>> held) {
  std::vector<ScriptedEvent> events;
  for (auto [key, from, to] : held) hold(events, key, from, to);
  return events;
}

// The pointer swept sideways and back, a few pixels a step, as a player looks around.
std::vector<ScriptedEvent> look(uint64_t from, uint64_t to) {
  std::vector<ScriptedEvent> events;
  for (uint64_t s = from; s < to; ++s) {
    // look(20, 80) sends +7 for steps 20 to 49 and -5.5 for 50 to 79: 210 out and 165 back. The
    // view thus ends 45 to the side and does not return to where it began, and 75 down the y axis.
    const float dx = (s - from) < (to - from) / 2 ? 7.0f : -5.5f;
    events.push_back({s, InputEventMouseMotion({640.0f, 300.0f}, {dx, 1.25f})});
  }
  return events;
}

// Built on the first call and kept until the program ends, so references into it stay valid. Two
// tests below take scripts()[0] by position and count on its first event being the press of W at
// step 0; keep "Move" in front.
const std::vector<Script>& scripts() {
  static const std::vector<Script> all = {
      {"Move", {"--autostart"},
       script({keys({{SDLK_w, 0, 50}, {SDLK_a, 40, 90}, {SDLK_LSHIFT, 60, 120}, {SDLK_s, 100, 160}}),
               look(20, 80)})},
      {"Jump", {"--autostart"},
       script({keys({{SDLK_d, 0, 120}, {SDLK_SPACE, 5, 9}, {SDLK_SPACE, 45, 47}, {SDLK_SPACE, 90, 130}})})},
      {"Duck", {"--autostart"}, script({keys({{SDLK_c, 0, 70}, {SDLK_w, 30, 100}})})},
      {"Lean", {"--autostart"},
       script({keys({{SDLK_q, 0, 30}, {SDLK_e, 30, 60}, {SDLK_z, 60, 80}, {SDLK_x, 80, 100}}),
               look(0, 40)})},
      // From the home screen: Enter starts endless play, the pointer aims, T throws.
      {"Throw", {},
       script({keys({{SDLK_RETURN, 5, 8}, {SDLK_t, 70, 72}, {SDLK_d, 80, 200}}), look(20, 60)})},
  };
  return all;
}

// A scripted event at or past this step would never be queued. The latest one is the release of D
// in "Throw" at 200, which leaves 280 steps for the round to run on.
constexpr uint64_t STEPS = 480;

// Plain copies of what a run ended with, since the game itself is destroyed when record() or
// replay() returns.
struct Outcome {
  std::string stdout_text;
  std::vector<glm::vec3> positions;  // the player, then every ball
  uint64_t steps = 0;
  int rounds_played = 0;
  double highest_score = 0.0;
};

// Must be called while the game is alive. The groups are read in a fixed order, so positions[0] is
// the player, and two outcomes can be compared index by index. A group member that is not a Node3D
// makes the cast throw, which fails the test instead of leaving a body out unnoticed.
Outcome outcome_of(game::Game& game, const std::string& stdout_text) {
  Outcome o;
  o.stdout_text = stdout_text;
  engine::SceneTree& tree = game.app().tree();
  for (const char* group : {"player", "balls"})
    for (engine::Node* node : tree.get_nodes_in_group(group))
      o.positions.push_back(dynamic_cast<engine::Node3D&>(*node).global_position());
  o.steps = game.app().steps();
  o.rounds_played = game.services().player_stats.rounds_played;
  o.highest_score = game.services().player_stats.highest_score;
  return o;
}

engine::AppOptions headless(std::vector<std::string> user_args) {
  engine::AppOptions options;
  options.headless = true;
  options.user_args = std::move(user_args);
  return options;
}

// Plays the script with recording on; leaves the recording in file.
Outcome record(const Script& s, const std::filesystem::path& data_dir, const std::filesystem::path& file) {
  engine::AppOptions options = headless(s.user_args);
  // The test reads the records back from this folder afterwards, to see that the replay left them
  // alone.
  options.data_dir = data_dir;
  options.record_path = file;
  game::Game::Refusal refusal;
  auto game = game::Game::create(options, refusal);
  EXPECT_TRUE(game) << refusal.why;
  ::testing::internal::CaptureStdout();
  size_t next = 0;
  for (uint64_t step = 0; step < STEPS; ++step) {
    // Everything due at this step is queued before step() runs it. Several events can share a
    // step, hence a loop: step 30 of "Lean" sends a release, a press and a pointer motion.
    for (; next < s.events.size() && s.events[next].step == step; ++next)
      game->app().queue_event(s.events[next].event);
    game->app().step();
  }
  EXPECT_TRUE(game->app().finish_recording().save(file));
  // The capture starts after create() and ends here, before the game is destroyed, so only what
  // the steps print is compared between the two runs.
  return outcome_of(*game, ::testing::internal::GetCapturedStdout());
}

// The file alone drives this run: no user arguments and no script are passed. The loop has no step
// limit of its own and ends when the replay asks the tree to quit. diverged_at comes back empty if
// the game followed its recording.
Outcome replay(const std::filesystem::path& file, std::optional<uint64_t>& diverged_at) {
  engine::AppOptions options = headless({});
  options.replay_path = file;
  game::Game::Refusal refusal;
  auto game = game::Game::create(options, refusal);
  EXPECT_TRUE(game) << refusal.why;
  ::testing::internal::CaptureStdout();
  while (!game->app().tree().quit_requested()) game->app().step();
  diverged_at = game->app().diverged_at();
  return outcome_of(*game, ::testing::internal::GetCapturedStdout());
}

class ScriptedRound : public ::testing::TestWithParam<Script> {};

TEST_P(ScriptedRound, ReplaysHeadlessToTheSameEnd) {
  test_support::TempDir dir;
  const auto file = dir.path() / "round.replay";
  const Outcome recorded = record(GetParam(), dir.make_dir("data"), file);
  std::optional<uint64_t> diverged_at;
  const Outcome replayed = replay(file, diverged_at);

  EXPECT_EQ(diverged_at, std::nullopt);
  EXPECT_EQ(replayed.steps, recorded.steps);
  EXPECT_EQ(replayed.stdout_text, recorded.stdout_text);
  // The loop below indexes both lists by the recorded size, so the sizes must match first. An
  // empty list would let the loop pass without comparing anything.
  ASSERT_EQ(replayed.positions.size(), recorded.positions.size());
  ASSERT_FALSE(recorded.positions.empty());
  // Compared exactly, with no tolerance: even a drift in the last digit means that the replay did
  // not repeat the same arithmetic.
  for (size_t i = 0; i < recorded.positions.size(); ++i)
    EXPECT_EQ(replayed.positions[i], recorded.positions[i]) << "body " << i;
  // The records change alike, while the player's own stay as they were.
  EXPECT_EQ(replayed.rounds_played, recorded.rounds_played);
  EXPECT_EQ(replayed.highest_score, recorded.highest_score);
  // Read afresh from the folder the recorded run wrote to. A replay that added its own round there
  // would show up as a higher count.
  EXPECT_EQ(game::PlayerStats(dir.path() / "data").rounds_played, recorded.rounds_played);
}

INSTANTIATE_TEST_SUITE_P(Replays, ScriptedRound, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, TheScriptsChangeTheCourseOfTheRound) {
  // Without the scripted input, the recordings would prove nothing.
  test_support::TempDir dir;
  // The same start as "Move" but with no events, so a difference in the player's final position
  // can come only from the input.
  const Outcome idle = record({"Idle", {"--autostart"}, {}}, dir.make_dir("idle"), dir.path() / "idle.replay");
  const Outcome moved = record(scripts()[0], dir.make_dir("moved"), dir.path() / "moved.replay");
  ASSERT_FALSE(idle.positions.empty());
  EXPECT_NE(idle.positions[0], moved.positions[0]);
}

TEST(Replay, ARecordingWhoseEventsWereChangedGoesAnotherWayAndSaysSo) {
  test_support::TempDir dir;
  const auto file = dir.path() / "round.replay";
  record(scripts()[0], dir.make_dir("data"), file);
  auto loaded = engine::Replay::load(file);
  // A reference into loaded, so the edits below change the object that is saved again. If the file
  // did not load, std::get throws and the test fails here.
  auto& edited = std::get<engine::Replay>(loaded);
  // The first forward press comes a second later: the player stands while the ball flies.
  edited.events.front().step += 60;
  // The moved event is no longer the earliest. Counted as in the script, the press of W goes from
  // 0 to 60, behind the press of A at 40 and its own release at 50.
  std::stable_sort(edited.events.begin(), edited.events.end(),
                   [](const auto& a, const auto& b) { return a.step < b.step; });
  ASSERT_TRUE(edited.save(file));
  std::optional<uint64_t> diverged_at;
  replay(file, diverged_at);
  ASSERT_TRUE(diverged_at.has_value());
  // The runs differ from the first step, where the press is now missing, so the replay has to
  // notice within two seconds of play.
  EXPECT_LE(*diverged_at, 120u);
}

TEST(Replay, WhatCannotBePlayedOrRecordedIsRefusedWithOneLineBeforeTheGame) {
  test_support::TempDir dir;
  engine::Replay other;
  other.game_version = "0.0.1";
  other.window_size = {1280, 720};
  ASSERT_TRUE(other.save(dir.path() / "old.replay"));
  const auto not_a_folder = dir.write("file");
  const std::filesystem::path folder = dir.make_dir("folder");
  // Each row sets a path to record to, one to replay from, or both. The reason is only a part of
  // the expected message, which leaves paths and system wording open. Status 1 goes with a
  // recording that cannot be played, 2 with arguments that cannot be used. /proc exists as a
  // folder but takes no new files, even from root.
  const struct {
    std::filesystem::path record;
    std::filesystem::path replay;
    std::string reason;
    int status;
  } cases[] = {
      {"", dir.path() / "old.replay",
       "it was recorded by version 0.0.1 of the game, this is version " DODGEROOM_VERSION, 1},
      {"", dir.path() / "missing.replay", "there is no such file", 1},
      {"", dir.path(), "it is not a file", 1},
      {"", dir.path() / "line\nbreak.replay", "line\\nbreak.replay: there is no such file", 1},
      {"x.replay", dir.path() / "old.replay", "--record and --replay go one at a time", 2},
      // A recording that could not be saved is refused before the game, not after it.
      {not_a_folder / "round.replay", "", "(its folder is not a folder)", 2},
      {folder, "", "(it is a folder)", 2},
      {"/proc/round.replay", "", "cannot record into /proc/round.replay (", 2},
      {dir.path() / "no" / "such" / "round.replay", "", "(its folder No such file", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    engine::AppOptions options = headless({});
    options.record_path = c.record;
    options.replay_path = c.replay;
    game::Game::Refusal refusal;
    EXPECT_EQ(game::Game::create(options, refusal), nullptr);
    EXPECT_NE(refusal.why.find(c.reason), std::string::npos) << refusal.why;
    // A line break in a file name must come out escaped, or the refusal would spill over into a
    // second line.
    EXPECT_EQ(refusal.why.find('\n'), std::string::npos) << refusal.why;
    EXPECT_EQ(refusal.status, c.status);
  }
  // Checking made nothing.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

}  // namespace
