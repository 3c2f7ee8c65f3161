#include "game/campaign/level_argument.hpp"

#include <gtest/gtest.h>

namespace {

using game::LevelArgument;

TEST(LevelArgument, OpensUnlockedLevelsAndSaysWhyNotOtherwise) {
  const std::vector<std::string> none;
  const std::vector<std::string> up_to_5{"level_1", "level_2", "level_3", "level_4", "level_5"};
  struct Case {
    const char* value;
    const std::vector<std::string>& cleared;
    const char* level_id;
    const char* error;
  };
  const Case cases[] = {
      {"1", none, "level_1", ""},
      {"6", up_to_5, "level_6", ""},
      {"7", up_to_5, "", "Level 7 is locked: clear Level 6 to unlock it"},
      {"2", none, "", "Level 2 is locked: clear Level 1 to unlock it"},
      {"0", none, "", "--level=0: there is no such level (levels 1 to 7)"},
      {"8", up_to_5, "", "--level=8: there is no such level (levels 1 to 7)"},
      {"", none, "", "--level=: there is no such level (levels 1 to 7)"},
      {"3x", none, "", "--level=3x: there is no such level (levels 1 to 7)"},
      {"-1", none, "", "--level=-1: there is no such level (levels 1 to 7)"},
  };
  for (const Case& c : cases) {
    const LevelArgument got = LevelArgument::resolve(c.value, c.cleared);
    EXPECT_EQ(got.level_id, c.level_id) << c.value;
    EXPECT_EQ(got.error, c.error) << c.value;
  }
}

}  // namespace
