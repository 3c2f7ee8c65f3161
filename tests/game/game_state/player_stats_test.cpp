/*
 * Checks that PlayerStats keeps an all-time record and one for each of three presets, in memory
 * and on disk. Constructing an object reads the file in its directory, record_round() updates the
 * values in memory, and save() adds the rounds not yet saved to whatever the file then holds. A
 * save is therefore checked through a second object built on the same directory, and the order of
 * building, recording and saving matters where several objects share it.
 */
#include "game/game_state/player_stats.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <vector>

#include "support/files.hpp"

using game::PlayerStats;
using game::PresetBest;
namespace fs = std::filesystem;

namespace {

class PlayerStatsTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / PlayerStats::SAVE_PATH; }
  static void expect_zero(const PlayerStats& stats) {
    EXPECT_EQ(stats.rounds_played, 0);
    EXPECT_EQ(stats.highest_score, 0.0);
    EXPECT_EQ(stats.best_survival_time, 0.0);
    for (const char* name : PlayerStats::PRESET_NAMES) {
      EXPECT_EQ(stats.get_preset_best(name).rounds_played, 0) << name;
      EXPECT_EQ(stats.get_preset_best(name).best_score, 0.0) << name;
    }
  }

  test_support::TempDir dir;
};

// Compares the doubles exactly, with no tolerance, so a value that loses digits on its way through
// the file fails.
void expect_best(const PresetBest& best, double score, double time, int rounds) {
  EXPECT_EQ(best.best_score, score);
  EXPECT_EQ(best.best_survival_time, time);
  EXPECT_EQ(best.rounds_played, rounds);
}

}  // namespace

TEST_F(PlayerStatsTest, StartsAtZeroWithThreePresetRecords) {
  PlayerStats stats(dir.path());
  expect_zero(stats);
  EXPECT_EQ(stats.preset_bests.size(), 3u);
  // An unknown name reads as zeros. The size is checked again because a lookup that inserts, like
  // operator[] on a map, would leave a fourth record.
  expect_best(stats.get_preset_best("Unknown"), 0.0, 0.0, 0);
  EXPECT_EQ(stats.preset_bests.size(), 3u);  // reading does not add a record
}

TEST_F(PlayerStatsTest, RecordRoundKeepsIndependentMaxima) {
  PlayerStats stats(dir.path());
  stats.record_round("Medium", 120.0, 15.0);
  EXPECT_EQ(stats.rounds_played, 1);
  EXPECT_EQ(stats.highest_score, 120.0);
  EXPECT_EQ(stats.best_survival_time, 15.0);
  expect_best(stats.get_preset_best("Medium"), 120.0, 15.0, 1);
  expect_best(stats.get_preset_best("Hard"), 0.0, 0.0, 0);

  // The best score and the longest time may come from different rounds: 200 from the first of
  // these, 30 from the second.
  stats.record_round("Easy", 200.0, 5.0);
  stats.record_round("Easy", 50.0, 30.0);
  expect_best(stats.get_preset_best("Easy"), 200.0, 30.0, 2);

  stats.record_round("Hard", 50.0, 5.0);
  stats.record_round("Hard", 300.0, 40.0);
  expect_best(stats.get_preset_best("Hard"), 300.0, 40.0, 2);
  EXPECT_EQ(stats.rounds_played, 5);
  EXPECT_EQ(stats.highest_score, 300.0);
  EXPECT_EQ(stats.best_survival_time, 40.0);
}

TEST_F(PlayerStatsTest, SaveAndLoadGiveBackEveryFieldExactly) {
  {
    PlayerStats stats(dir.path());
    // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits in the text; fewer would
    // read back as another double.
    stats.record_round("Easy", 0.1 + 0.2, 1e-300);
    stats.record_round("Medium", 123456.789, 61.25);
    stats.record_round("Hard", 3005.46875, 2.0 / 3.0);
    stats.record_round("Custom", 999999.5, 999.0);  // raises the all-time fields only
    stats.save();
  }
  PlayerStats back(dir.path());
  EXPECT_EQ(back.rounds_played, 4);
  EXPECT_EQ(back.highest_score, 999999.5);
  EXPECT_EQ(back.best_survival_time, 999.0);
  EXPECT_EQ(std::bit_cast<uint64_t>(back.get_preset_best("Easy").best_score),
            std::bit_cast<uint64_t>(0.1 + 0.2));
  expect_best(back.get_preset_best("Easy"), 0.1 + 0.2, 1e-300, 1);
  expect_best(back.get_preset_best("Medium"), 123456.789, 61.25, 1);
  expect_best(back.get_preset_best("Hard"), 3005.46875, 2.0 / 3.0, 1);
  // Uses count() because get_preset_best() gives zeros for an unknown name and could not tell a
  // missing record from an empty one.
  EXPECT_EQ(back.preset_bests.count("Custom"), 0u);

  // The file is laid out as the sections and keys are listed, all-time first.
  const std::string text = test_support::read_file(file());
  EXPECT_LT(text.find("[stats]"), text.find("[Easy]"));
  EXPECT_LT(text.find("[Easy]"), text.find("[Medium]"));
  EXPECT_LT(text.find("[Medium]"), text.find("[Hard]"));
  EXPECT_EQ(text.find("Custom"), std::string::npos);
}

TEST_F(PlayerStatsTest, MissingKeysAndSectionsTakeDefaults) {
  test_support::write_file(
      file(), "[stats]\nrounds_played = 7\n[Hard]\nbest_score = 12.5\n[Other]\nbest_score = 1.0\n");
  PlayerStats stats(dir.path());
  // Stays at 7 although the presets add up to 0, since rounds under other names count in the
  // all-time total alone.
  EXPECT_EQ(stats.rounds_played, 7);
  EXPECT_EQ(stats.highest_score, 12.5);  // the all-time best covers the presets' bests
  EXPECT_EQ(stats.best_survival_time, 0.0);
  expect_best(stats.get_preset_best("Hard"), 12.5, 0.0, 0);
  expect_best(stats.get_preset_best("Easy"), 0.0, 0.0, 0);
  EXPECT_EQ(stats.preset_bests.count("Other"), 0u);
}

TEST_F(PlayerStatsTest, WrongTypesFallBackKeyByKeyAndKeepTheRest) {
  test_support::write_file(file(),
                           "[stats]\n"
                           "rounds_played = 2.5\n"       // a real where a count belongs
                           "highest_score = \"lots\"\n"  // a string
                           "best_survival_time = 40\n"   // an integer reads as 40.0
                           "[Easy]\n"
                           "best_score = [1.0]\n"
                           "best_survival_time = nan\n"
                           "rounds_played = 2147483648\n"  // past the largest count
                           "[Medium]\n"
                           "best_score = 80.5\n"
                           "rounds_played = 3\n"
                           "[Hard]\n"
                           "best_score = 1e309\n"                   // past the largest real
                           "best_survival_time = true\n"            // a yes-or-no
                           "rounds_played = 9223372036854775808\n");  // past any integer
  testing::internal::CaptureStderr();
  PlayerStats stats(dir.path());
  // Eight values in the file are unusable: two in [stats], three in [Easy] and three in [Hard].
  // Raising the all-time round count and highest score to cover the presets accounts for the other
  // two.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dodgeroom: 10 value(s) in " + file().string() + " made no sense and were repaired\n");
  // The dropped all-time values are then raised to what the presets hold; counts past the
  // largest keep the largest.
  EXPECT_EQ(stats.rounds_played, INT32_MAX);
  EXPECT_EQ(stats.highest_score, 80.5);
  EXPECT_EQ(stats.best_survival_time, 40.0);
  expect_best(stats.get_preset_best("Easy"), 0.0, 0.0, INT32_MAX);
  expect_best(stats.get_preset_best("Medium"), 80.5, 0.0, 3);
  expect_best(stats.get_preset_best("Hard"), 0.0, 0.0, INT32_MAX);
}

TEST_F(PlayerStatsTest, ValuesThatMakeNoSenseAreRepairedKeyByKey) {
  test_support::write_file(file(),
                           "[stats]\n"
                           "rounds_played = 2\n"  // below the presets' 4 + 5
                           "highest_score = -5.0\n"
                           "best_survival_time = 10.0\n"
                           "[Easy]\n"
                           "best_score = 100.0\n"  // above the all-time best
                           "best_survival_time = inf\n"
                           "rounds_played = 4\n"
                           "[Medium]\n"
                           "best_survival_time = 12.0\n"
                           "rounds_played = 5\n"
                           "[Hard]\n"
                           "best_score = -1.0\n"
                           "rounds_played = -3\n");
  PlayerStats stats(dir.path());
  // 4 + 5 + 0: the -3 under [Hard] becomes 0 before the sum, which would otherwise give 6.
  EXPECT_EQ(stats.rounds_played, 9);
  EXPECT_EQ(stats.highest_score, 100.0);
  // Raised from 10 by [Medium]. The inf under [Easy] is dropped first, or it would have become the
  // all-time best.
  EXPECT_EQ(stats.best_survival_time, 12.0);
  expect_best(stats.get_preset_best("Easy"), 100.0, 0.0, 4);
  expect_best(stats.get_preset_best("Medium"), 0.0, 12.0, 5);
  expect_best(stats.get_preset_best("Hard"), 0.0, 0.0, 0);
}

TEST_F(PlayerStatsTest, CountsStopAtTheLargestIntInsteadOfWrapping) {
  test_support::write_file(file(),
                           "[stats]\nrounds_played = 2147483647\n"
                           "[Medium]\nrounds_played = 2147483647\n");
  PlayerStats stats(dir.path());
  stats.record_round("Medium", 1.0, 1.0);
  stats.record_round("Medium", 1.0, 1.0);
  EXPECT_EQ(stats.rounds_played, 2147483647);
  EXPECT_EQ(stats.get_preset_best("Medium").rounds_played, 2147483647);
  // save() adds to a count in the file that is at the limit as well, so the addition there must
  // stop at it too.
  stats.save();
  EXPECT_EQ(stats.rounds_played, 2147483647);
  EXPECT_NE(test_support::read_file(file()).find("rounds_played = 2147483647"), std::string::npos);
  PlayerStats back(dir.path());
  EXPECT_EQ(back.rounds_played, 2147483647);
}

TEST_F(PlayerStatsTest, EachCopyAddsItsOwnRoundsToWhatTheFileHolds) {
  PlayerStats first(dir.path());
  // Both objects are built before either saves, so the second starts without the first one's
  // rounds and can learn of them only from the file when it saves.
  PlayerStats second(dir.path());
  first.record_round("Easy", 10.0, 100.0);
  first.record_round("Easy", 20.0, 1.0);
  first.save();
  second.record_round("Hard", 50.0, 5.0);
  second.save();
  // The second copy now shows both copies' rounds.
  EXPECT_EQ(second.rounds_played, 3);
  EXPECT_EQ(second.highest_score, 50.0);
  EXPECT_EQ(second.best_survival_time, 100.0);
  expect_best(second.get_preset_best("Easy"), 20.0, 100.0, 2);

  // A copy that saves again adds only what it played since its last save.
  first.record_round("Medium", 5.0, 5.0);
  first.save();
  // With nothing played since the save above, this must add 0; adding the object's rounds again
  // would push the total past 4.
  first.save();
  PlayerStats back(dir.path());
  EXPECT_EQ(back.rounds_played, 4);
  expect_best(back.get_preset_best("Easy"), 20.0, 100.0, 2);
  expect_best(back.get_preset_best("Medium"), 5.0, 5.0, 1);
  expect_best(back.get_preset_best("Hard"), 50.0, 5.0, 1);
  EXPECT_EQ(back.highest_score, 50.0);
}

TEST_F(PlayerStatsTest, ManyCopiesSavingAtOnceLoseNoRound) {
  constexpr int COPIES = 8;
  constexpr int ROUNDS = 5;
  // The pipe is a starting gate. Nothing is written to it: a read returns only at end of file,
  // which comes once each process has closed its copy of the write end.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < COPIES; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Loaded before the write end is closed, so no child passes the gate until each of them has
      // read the directory while it held no records.
      PlayerStats stats(dir.path());
      char go;
      // Without this the child would hold the pipe open itself and wait in read() for ever.
      close(start[1]);
      [[maybe_unused]] const auto n = read(start[0], &go, 1);  // all begin together
      for (int r = 0; r < ROUNDS; ++r) {
        // i % 3 spreads the 8 children as 3, 3 and 2 over the presets, and 10 * i + r gives each
        // round its own score.
        stats.record_round(PlayerStats::PRESET_NAMES[i % 3], 10.0 * i + r, 1.0);
        stats.save();
      }
      // Leaves at once, without running on into the parent's part of the test or flushing output
      // buffers copied by fork().
      _exit(0);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  PlayerStats back(dir.path());
  EXPECT_EQ(back.rounds_played, COPIES * ROUNDS);
  EXPECT_EQ(back.get_preset_best("Easy").rounds_played, 3 * ROUNDS);
  EXPECT_EQ(back.get_preset_best("Medium").rounds_played, 3 * ROUNDS);
  EXPECT_EQ(back.get_preset_best("Hard").rounds_played, 2 * ROUNDS);
  // The last child's last round: 10 * 7 + 4 = 74.
  EXPECT_EQ(back.highest_score, 10.0 * (COPIES - 1) + ROUNDS - 1);
}

TEST_F(PlayerStatsTest, AnUnreadableFileIsKeptAsideBeforeFreshRecordsAreWritten) {
  {
    PlayerStats stats(dir.path());
    for (int i = 0; i < 412; ++i) stats.record_round("Medium", 120.0, 15.0);
    stats.save();
  }
  const std::string good = test_support::read_file(file());
  // Each text fails as a whole for its own reason: a stray line, a cut number, binary bytes, or a
  // size over MAX_FILE_BYTES. The third is given its length because it begins with a NUL byte,
  // where a C string would end.
  const std::string cases[] = {
      good + "this line is not a setting\n",
      good.substr(0, good.find("highest_score = 120") + 20),  // cut inside a real: "120."
      std::string("\0\x01\x02garbage\xff\xfe[[[", 14),
      good + "# " + std::string(engine::ConfigFile::MAX_FILE_BYTES, '#') + "\n",
  };
  for (const std::string& text : cases) {
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    test_support::write_file(file(), text);
    PlayerStats stats(dir.path());
    expect_zero(stats);
    stats.record_round("Easy", 10.0, 1.0);
    stats.save();
    PlayerStats back(dir.path());
    expect_best(back.get_preset_best("Easy"), 10.0, 1.0, 1);
    // 1 and not 413: none of the 412 old rounds is taken over, even where lines ahead of the
    // damage are well formed.
    EXPECT_EQ(back.rounds_played, 1);
    // The old file is still there, whole, beside the fresh one.
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path() != file()) kept.push_back(test_support::read_file(entry.path()));
    EXPECT_EQ(kept, std::vector<std::string>{text});
  }
}

TEST_F(PlayerStatsTest, AFileCutAtALineKeepsWhatCameBeforeTheCut) {
  {
    PlayerStats stats(dir.path());
    stats.record_round("Easy", 55.0, 5.5);
    stats.record_round("Hard", 77.0, 7.5);
    stats.save();
  }
  const std::string good = test_support::read_file(file());
  // The cut falls just before a section header, so the text left is valid and is read, unlike one
  // cut inside a number.
  test_support::write_file(file(), good.substr(0, good.find("[Medium]")));
  PlayerStats stats(dir.path());
  // The all-time values stay at 2 and 77 though the [Hard] section behind them is gone; they are
  // raised to cover the presets, not lowered to match.
  EXPECT_EQ(stats.rounds_played, 2);
  EXPECT_EQ(stats.highest_score, 77.0);
  expect_best(stats.get_preset_best("Easy"), 55.0, 5.5, 1);
  expect_best(stats.get_preset_best("Hard"), 0.0, 0.0, 0);
}

TEST_F(PlayerStatsTest, AnUnwritableDirectoryKeepsTheValuesInMemory) {
  // Running as root, so the directory is made unwritable by being a regular file.
  const fs::path not_a_dir = dir.path() / "blocked";
  test_support::write_file(not_a_dir, "x");
  PlayerStats stats(not_a_dir);
  expect_zero(stats);
  stats.record_round("Medium", 42.0, 4.0);
  // Cannot write, since its directory is a file, and must neither throw nor drop the round.
  stats.save();
  EXPECT_EQ(stats.rounds_played, 1);
  expect_best(stats.get_preset_best("Medium"), 42.0, 4.0, 1);
  EXPECT_EQ(test_support::read_file(not_a_dir), "x");
}
