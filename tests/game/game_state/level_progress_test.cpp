/*
 * Tests the record of cleared levels and their best scores, in memory and through its save file. A
 * LevelProgress loads from its directory when constructed, record_clear() changes memory, and
 * save() merges with what the file holds by then. Most tests therefore build a second object on
 * the same directory to see what was really stored. Damaged files are written by hand, and the
 * loader must keep the entries that still make sense.
 */
#include "game/game_state/level_progress.hpp"

#include <gtest/gtest.h>

#include "support/files.hpp"

using game::LevelProgress;
namespace fs = std::filesystem;

namespace {

class LevelProgressTest : public ::testing::Test {
 protected:
  // The path a LevelProgress on this directory reads, used to plant files before constructing one.
  fs::path file() const { return dir.path() / LevelProgress::SAVE_PATH; }

  test_support::TempDir dir;
};

}  // namespace

TEST_F(LevelProgressTest, RecordClearKeepsEachLevelOnceWithItsBest) {
  LevelProgress progress(dir.path());
  EXPECT_FALSE(progress.is_cleared("level_1"));
  EXPECT_TRUE(progress.level_best_scores.empty());

  progress.record_clear("level_1", 100.0);
  EXPECT_TRUE(progress.is_cleared("level_1"));
  EXPECT_FALSE(progress.is_cleared("level_2"));
  progress.record_clear("level_1", 40.0);
  EXPECT_EQ(progress.level_best_scores.at("level_1"), 100.0);

  // A directory of its own gives an empty record, so the same two scores can be tried in rising
  // order.
  LevelProgress other(dir.path() / "other");
  other.record_clear("level_1", 40.0);
  other.record_clear("level_1", 100.0);
  EXPECT_EQ(other.level_best_scores.at("level_1"), 100.0);
  EXPECT_EQ(other.cleared_level_ids, std::vector<std::string>{"level_1"});

  progress.record_clear("level_2", 250.0);
  progress.record_clear("level_3", 60.0);
  double sum = 0.0;
  for (const auto& [id, best] : progress.level_best_scores) sum += best;
  EXPECT_EQ(sum, 410.0);

  // An empty id is refused: neither the list nor the map grows.
  progress.record_clear("", 500.0);
  EXPECT_EQ(progress.cleared_level_ids,
            (std::vector<std::string>{"level_1", "level_2", "level_3"}));
  EXPECT_EQ(progress.level_best_scores.size(), 3u);
}

TEST_F(LevelProgressTest, SaveAndLoadKeepTheOrderOfFirstClears) {
  {
    LevelProgress progress(dir.path());
    // These values need full precision to come back equal: 0.1 + 0.2 is not exactly 0.3, and
    // 1e-300 would vanish in fixed notation. The quotes in the third id must be escaped in the
    // file.
    progress.record_clear("level_3", 0.1 + 0.2);
    progress.record_clear("level_1", 1e-300);
    progress.record_clear("odd id \"x\"", 123456.789);
    progress.save();
  }
  LevelProgress back(dir.path());
  EXPECT_EQ(back.cleared_level_ids,
            (std::vector<std::string>{"level_3", "level_1", "odd id \"x\""}));
  EXPECT_EQ(back.level_best_scores,
            (std::map<std::string, double>{
                {"level_3", 0.1 + 0.2}, {"level_1", 1e-300}, {"odd id \"x\"", 123456.789}}));
}

TEST_F(LevelProgressTest, BadFilesLoadAsEmptyAndBadKeysAsTheirDefaults) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;
    std::map<std::string, double> bests;
  };
  // The two keys are judged separately, so a wrong type in one leaves the other intact, while a
  // line cut short loses everything. Empty and repeated ids are dropped, as are ids with a tab and
  // negative or nan scores. The length limit is inclusive: MAX_LEVEL_ID_BYTES is accepted and one
  // byte more is not. The first text gives its length of 9 because its zero bytes would otherwise
  // end the string early.
  const Case cases[] = {
      {"garbage",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9),
       {},
       {}},
      {"cut mid-line", "[progress]\ncleared_level_ids = [\"level_1\", \"lev", {}, {}},
      {"wrong list type",
       "[progress]\ncleared_level_ids = 3\nlevel_best_scores = { level_1 = 5 }\n",
       {},
       {{"level_1", 5.0}}},
      {"wrong map type",
       "[progress]\ncleared_level_ids = [\"level_1\"]\nlevel_best_scores = [1.0]\n",
       {"level_1"},
       {}},
      {"map of strings",
       "[progress]\ncleared_level_ids = [\"a\", \"\", \"a\", \"b\"]\nlevel_best_scores = { a = "
       "\"x\" }\n",
       {"a", "b"},
       {}},
      {"section missing", "[stats]\nrounds_played = 1\n", {}, {}},
      {"ids and bests that make no sense",
       "[progress]\ncleared_level_ids = [\"level_1\", \"tab\\there\", \"" +
           std::string(LevelProgress::MAX_LEVEL_ID_BYTES + 1, 'x') + "\", \"level_2\"]\n" +
           "level_best_scores = { level_1 = -4.0, level_2 = 7, level_3 = nan, \"\" = 1.0, "
           "\"" +
           std::string(LevelProgress::MAX_LEVEL_ID_BYTES, 'y') + "\" = 2.0 }\n",
       {"level_1", "level_2"},
       {{"level_2", 7.0}, {std::string(LevelProgress::MAX_LEVEL_ID_BYTES, 'y'), 2.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::write_file(file(), c.text);
    LevelProgress progress(dir.path());
    EXPECT_EQ(progress.cleared_level_ids, c.ids);
    EXPECT_EQ(progress.level_best_scores, c.bests);
  }
}

TEST_F(LevelProgressTest, ValuesOfAnotherKindOrOutOfRangeAreDroppedWithALine) {
  test_support::write_file(
      file(), "[progress]\ncleared_level_ids = true\nlevel_best_scores = { a = 1e999, b = 2.0 }\n");
  testing::internal::CaptureStderr();
  LevelProgress progress(dir.path());
  // The two are the list given as true and 1e999, which is too large for a double; they share one
  // line, and b survives.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dodgeroom: 2 value(s) in " + file().string() + " made no sense and were dropped\n");
  EXPECT_TRUE(progress.cleared_level_ids.empty());
  EXPECT_EQ(progress.level_best_scores, (std::map<std::string, double>{{"b", 2.0}}));
}

TEST_F(LevelProgressTest, EachCopyAddsItsClearsToWhatTheFileHolds) {
  LevelProgress first(dir.path());
  // Both copies load before anything is saved, so neither knows of the other's clears except
  // through the file.
  LevelProgress second(dir.path());
  first.record_clear("level_1", 100.0);
  first.record_clear("level_2", 20.0);
  first.save();
  second.record_clear("level_3", 30.0);
  second.record_clear("level_2", 50.0);
  second.save();
  // The file's clears come first; this copy's new ones follow in their order.
  EXPECT_EQ(second.cleared_level_ids,
            (std::vector<std::string>{"level_1", "level_2", "level_3"}));
  // For level_2 the higher score wins, 50 over the 20 already in the file.
  EXPECT_EQ(second.level_best_scores,
            (std::map<std::string, double>{{"level_1", 100.0}, {"level_2", 50.0}, {"level_3", 30.0}}));
  first.record_clear("level_4", 1.0);
  // This copy still remembers 20 for level_2 and has not seen level_3, yet its save must neither
  // lower the 50 nor lose the level.
  first.save();
  LevelProgress back(dir.path());
  EXPECT_EQ(back.cleared_level_ids,
            (std::vector<std::string>{"level_1", "level_2", "level_3", "level_4"}));
  EXPECT_EQ(back.level_best_scores.at("level_2"), 50.0);
}

TEST_F(LevelProgressTest, AnUnwritableDirectoryKeepsTheValuesInMemory) {
  // A plain file stands where the directory should be, so nothing can be created beneath it.
  const fs::path not_a_dir = dir.path() / "blocked";
  test_support::write_file(not_a_dir, "x");
  LevelProgress progress(not_a_dir);
  progress.record_clear("level_1", 10.0);
  // The failed save must return without throwing and leave both the record in memory and the
  // blocking file unchanged.
  progress.save();
  EXPECT_TRUE(progress.is_cleared("level_1"));
  EXPECT_EQ(test_support::read_file(not_a_dir), "x");
}
