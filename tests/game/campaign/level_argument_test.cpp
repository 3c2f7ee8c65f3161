/*
 * Runs a table of --level values through LevelArgument::resolve and compares both the level id and
 * the error text. Each row brings its own list of cleared levels, and each expects exactly one of
 * the two results to be filled: an id to open, or a message saying why not.
 */
#include "game/campaign/level_argument.hpp"

#include <gtest/gtest.h>

#include "game/campaign/level_presets.hpp"

namespace {

using game::LevelArgument;

TEST(LevelArgument, OpensUnlockedLevelsAndSaysWhyNotOtherwise) {
  const std::vector<std::string> none;
  const std::vector<std::string> up_to_5{"level_1", "level_2", "level_3", "level_4", "level_5"};
  // The bound follows the level table: one level more is still a level.
  const std::string count = std::to_string(game::LevelPresets::LEVELS.size());
  // The first number past the table, so the upper bound is tried right at its edge: with seven
  // levels this is "8".
  const std::string past = std::to_string(game::LevelPresets::LEVELS.size() + 1);
  const std::string no_such = ": there is no such level (levels 1 to " + count + ")";
  struct Case {
    std::string value;
    // A reference, so the rows share the two lists above instead of copying them.
    const std::vector<std::string>& cleared;
    std::string level_id;
    std::string error;
  };
  const Case cases[] = {
      {"1", none, "level_1", ""},
      {"6", up_to_5, "level_6", ""},
      {"7", up_to_5, "", "Level 7 is locked: clear Level 6 to unlock it"},
      {"2", none, "", "Level 2 is locked: clear Level 1 to unlock it"},
      {"0", none, "", "--level=0" + no_such},
      {past, up_to_5, "", "--level=" + past + no_such},
      {"", none, "", "--level=" + no_such},
      {"3x", none, "", "--level=3x" + no_such},
      {"-1", none, "", "--level=-1" + no_such},
  };
  for (const Case& c : cases) {
    const LevelArgument got = LevelArgument::resolve(c.value, c.cleared);
    EXPECT_EQ(got.level_id, c.level_id) << c.value;
    EXPECT_EQ(got.error, c.error) << c.value;
  }
}

}  // namespace
