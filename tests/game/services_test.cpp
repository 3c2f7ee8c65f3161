/*
 * Runs the game's services on a scene tree and checks their life there: they tick with the frames,
 * outlast scene switches, stop in a pause and leave after the current scene. The saving tests play
 * short rounds, save, then restart the services so that what they read comes from the files.
 * Statistics and level progress live in separate files, and damage to one must not reach the
 * other.
 */
#include "game/services.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_backend.hpp"
#include "engine/resources/resources.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// Notes whether the services were still there when it left the tree.
struct Witness : engine::Node {
  // The flag belongs to the test and must outlive the node, which writes to it while leaving the
  // tree.
  explicit Witness(bool* saw) : Node("Witness"), saw_services(saw) {}
  void _exit_tree() override { *saw_services = tree().find<game::Services>() != nullptr; }
  bool* saw_services;
};

class ServicesTest : public test_support::GameFixture {
 protected:
  // Plays two rounds: level_1 cleared after 120 frames, or 2 seconds, then a round ended by a hit
  // after 60. Only the hit adds to rounds_played, so the tests expect 1 afterwards. Each record is
  // saved by its own call.
  void play_and_save_a_round() {
    state().selected_level_id = "level_1";
    state().reset();
    frames(120);
    state().register_level_cleared();
    services->level_progress.save();
    state().reset();
    frames(60);
    state().register_hit();
    services->player_stats.save();
  }
  fs::path stats_file() const { return data_dir.path() / game::PlayerStats::SAVE_PATH; }
  fs::path progress_file() const { return data_dir.path() / game::LevelProgress::SAVE_PATH; }
};

}  // namespace

TEST_F(ServicesTest, ProvidedOnTheTreeAndRunningAcrossSceneSwitches) {
  EXPECT_EQ(tree.find<game::Services>(), services.get());
  EXPECT_NE(tree.find<engine::Resources>(), nullptr);
  EXPECT_NE(tree.find<engine::AudioBackend>(), nullptr);
  tree.register_scene("a", [](engine::SceneTree&) { return std::make_unique<engine::Node>("A"); });
  tree.register_scene("b", [](engine::SceneTree&) { return std::make_unique<engine::Node>("B"); });
  tree.change_scene("a");
  state().reset();
  frames(30);
  tree.change_scene("b");
  frames(30);
  tree.reload_current_scene();
  frames(60);
  EXPECT_EQ(tree.current_scene_name(), "b");
  // 30 + 30 + 60 frames at 60 a second make 2.0 seconds: neither the switch nor the reload resets
  // the round or drops a frame.
  EXPECT_NEAR(state().survival_time, 2.0, 1e-9);
  EXPECT_NE(tree.root().get_node("Services"), nullptr);
}

TEST_F(ServicesTest, PauseStopsTheClockAndTheScore) {
  state().reset();
  frames(60);
  // Kept from before the pause and compared exactly below, since even one counted frame of the 600
  // would change them.
  const double time = state().survival_time, score = state().score;
  tree.set_paused(true);
  frames(600);
  EXPECT_EQ(state().survival_time, time);
  EXPECT_EQ(state().score, score);
  tree.set_paused(false);
  frames(60);
  EXPECT_NEAR(state().survival_time, 2.0, 1e-9);
}

TEST_F(ServicesTest, RecordsComeBackAtTheNextStart) {
  play_and_save_a_round();
  // Read before the restart, which replaces the game state that holds it.
  const double score = state().score;
  restart_services();
  EXPECT_EQ(services->player_stats.rounds_played, 1);
  EXPECT_EQ(services->player_stats.get_preset_best("Medium").best_score, score);
  EXPECT_TRUE(services->level_progress.is_cleared("level_1"));
  // The best of the cleared round, 120 frames long; the shorter round that ended in a hit does not
  // replace it.
  EXPECT_NEAR(services->level_progress.level_best_scores.at("level_1"), 20.0, 1e-9);
  // A fresh GameState: the choices are not saved.
  EXPECT_EQ(state().phase, game::Phase::AIMING);
  EXPECT_EQ(state().selected_level_id, "");
}

TEST_F(ServicesTest, ABrokenStatisticsFileNeverTouchesTheProgress) {
  play_and_save_a_round();
  const std::string progress = test_support::read_file(progress_file());
  const std::string stats = test_support::read_file(stats_file());
  // Three kinds of damage: a file cut in half with a quote left open, bytes that are no text
  // format, and well-formed text whose value has the wrong type.
  const std::string broken[] = {stats.substr(0, stats.size() / 2) + "\"", "\x01\x02 not a file [[",
                                "[stats]\nrounds_played = \"many\"\n"};
  for (const std::string& text : broken) {
    test_support::write_file(stats_file(), text);
    restart_services();
    EXPECT_EQ(services->player_stats.rounds_played, 0);
    EXPECT_TRUE(services->level_progress.is_cleared("level_1"));
    // A new round is played and saved over the damaged file. The progress file must keep its exact
    // bytes, and the next start must read the count of 1, so the damage does not last.
    state().reset();
    frames(60);
    state().register_hit();
    services->player_stats.save();
    EXPECT_EQ(test_support::read_file(progress_file()), progress);
    restart_services();
    EXPECT_EQ(services->player_stats.rounds_played, 1);
  }
}

TEST_F(ServicesTest, ABrokenProgressFileNeverTouchesTheStatistics) {
  play_and_save_a_round();
  const std::string stats = test_support::read_file(stats_file());
  const std::string progress = test_support::read_file(progress_file());
  // The explicit length keeps the four null bytes; a plain literal would end at the first and give
  // an empty string. The last text parses as a section, but holds a table where a list of ids
  // belongs.
  const std::string broken[] = {progress.substr(0, progress.size() - 4), std::string("\0\0\0\0", 4),
                                "[progress]\ncleared_level_ids = { a = 1 }\n"};
  for (const std::string& text : broken) {
    test_support::write_file(progress_file(), text);
    restart_services();
    EXPECT_TRUE(services->level_progress.cleared_level_ids.empty());
    EXPECT_EQ(services->player_stats.rounds_played, 1);
    state().selected_level_id = "level_2";
    // No frames run here, as a clear counts even at time zero.
    state().reset();
    state().register_level_cleared();
    services->level_progress.save();
    EXPECT_EQ(test_support::read_file(stats_file()), stats);
    restart_services();
    // Only level_2 is left: level_1 was lost with the damaged file, and nothing of it is carried
    // over.
    EXPECT_EQ(services->level_progress.cleared_level_ids, std::vector<std::string>{"level_2"});
  }
}

TEST_F(ServicesTest, AnUnwritableDataDirectoryLeavesTheGameRunning) {
  // An ordinary file stands where the data directory should be, so no file can be created beneath
  // it, whatever rights the test runs with.
  const fs::path blocked = data_dir.path() / "blocked";
  test_support::write_file(blocked, "keep");
  tree.os().set_data_dir(blocked);
  restart_services();
  state().selected_level_id = "level_4";
  state().reset();
  frames(60);
  state().register_level_cleared();
  services->level_progress.save();
  services->player_stats.record_round("Hard", 5.0, 1.0);
  services->player_stats.save();
  frames(60);
  // Both saves had nowhere to go, yet the records in memory still hold the clear and the score of
  // 5.0.
  EXPECT_TRUE(services->level_progress.is_cleared("level_4"));
  EXPECT_EQ(services->player_stats.get_preset_best("Hard").best_score, 5.0);
  EXPECT_EQ(test_support::read_file(blocked), "keep");
}

TEST_F(ServicesTest, TheSceneLeavesBeforeTheServices) {
  bool saw_services = false;
  // The flag starts false and turns true only if the witness leaves the tree while the services
  // can still be found.
  tree.set_current_scene(std::make_unique<Witness>(&saw_services), "witness");
  // Destroying the services also takes the current scene out and withdraws the resources and the
  // node they had put on the tree.
  services.reset();
  EXPECT_TRUE(saw_services);
  EXPECT_EQ(tree.current_scene(), nullptr);
  EXPECT_EQ(tree.find<game::Services>(), nullptr);
  EXPECT_EQ(tree.find<engine::Resources>(), nullptr);
  EXPECT_EQ(tree.root().get_node("Services"), nullptr);
  frames(2);  // the tree runs on without them
}

TEST(ServicesWithoutDataDir, RecordsStayInMemoryAndNothingIsWritten) {
  test_support::TempDir cwd;
  const fs::path before = fs::current_path();
  // The working directory moves to an empty folder, so a file written by a relative path would
  // show up there.
  fs::current_path(cwd.path());
  {
    engine::SceneTree tree;
    game::Services services(tree);
    services.game_state.reset();
    services.game_state.register_hit();
    services.player_stats.save();
    services.level_progress.record_clear("level_1", 1.0);
    services.level_progress.save();
    EXPECT_EQ(services.player_stats.rounds_played, 1);
  }
  // The services are already gone at this point, so a write during their destruction counts too.
  // Going back first also lets the temporary folder be removed while it is not the current one.
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST_F(ServicesTest, AWholeRoundWritesOnlyTheHitLine) {
  ::testing::internal::CaptureStdout();
  state().reset();
  frames(25 * 60);
  state().register_near_miss(0.5);
  state().register_door_hit();
  state().register_bot_kill();
  state().register_hit();
  services->player_stats.save();
  frames(60);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // 25 * 60 frames give the 25.0 seconds. The text must start the output, and it stops before the
  // score so that the number is left open; the single line end below rules out output from the
  // other events.
  EXPECT_EQ(out.find("Player hit! Survived 25.0s (x1.56 speed, 4 balls, score "), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}
