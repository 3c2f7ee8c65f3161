// A process saving its records in a loop is killed at random moments: each time, the file
// holds either the old or the new records, and the next save removes what the killed one
// left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/resources/saved_file.hpp"
#include "game/game_state/player_stats.hpp"
#include "support/files.hpp"

using game::PlayerStats;
namespace fs = std::filesystem;

namespace {

int count_named(const fs::path& dir, const std::string& mark) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    n += entry.path().filename().string().find(mark) != std::string::npos;
  return n;
}

// Records a round and saves, over and over; round n scores n, so every whole file holds
// as many rounds as its best score says.
[[noreturn]] void save_forever(const fs::path& dir) {
  PlayerStats stats(dir);
  while (true) {
    stats.record_round("Medium", stats.rounds_played + 1.0, 1.0);
    stats.save();
  }
}

}  // namespace

TEST(RecordsKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewRecords) {
  constexpr int KILLS = 300;
  test_support::TempDir dir;
  const fs::path file = dir.path() / PlayerStats::SAVE_PATH;
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> delay_us(100, 15000);
  int last_rounds = 0;
  int killed_mid_save = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) save_forever(dir.path());
    usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::ConfigFile content;
    ASSERT_TRUE(content.parse(test_support::read_file(file)));
    PlayerStats on_disk({});
    EXPECT_EQ(on_disk.read_from(content), 0);
    EXPECT_GE(on_disk.rounds_played, last_rounds);
    EXPECT_EQ(on_disk.highest_score, on_disk.rounds_played);
    EXPECT_EQ(on_disk.get_preset_best("Medium").rounds_played, on_disk.rounds_played);
    last_rounds = on_disk.rounds_played;

    const int temporaries = count_named(dir.path(), engine::SavedFile::TEMPORARY_MARK);
    EXPECT_LE(temporaries, 1);  // only the one the killed save was writing
    killed_mid_save += temporaries;
    EXPECT_EQ(count_named(dir.path(), engine::SavedFile::DAMAGED_MARK), 0);
  }
  PlayerStats stats(dir.path());
  stats.save();
  EXPECT_EQ(count_named(dir.path(), engine::SavedFile::TEMPORARY_MARK), 0);
  EXPECT_GT(last_rounds, KILLS / 10);  // many kills fell after a finished save
  RecordProperty("killed_mid_save", killed_mid_save);
  std::printf("%d of %d kills fell between a temporary file and its rename; %d rounds saved\n",
              killed_mid_save, KILLS, last_rounds);
}
