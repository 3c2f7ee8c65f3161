/*
 * Checks the level table and the unlock rule built on its order. The first test walks the table
 * and holds each entry to its position, a known objective type, and room and difficulty names the
 * other catalogues recognise. The others look up single levels by id and try is_unlocked on small
 * hand-written lists, so the rule is tested apart from the real table.
 */
#include "game/campaign/level_presets.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/arena/room_presets.hpp"
#include "game/game_state/difficulty_presets.hpp"

using game::LevelPresets;

TEST(LevelPresets, SevenLevelsInOrderWithKnownRoomsAndPresets) {
  const auto ids = LevelPresets::ordered_ids();
  ASSERT_EQ(ids.size(), 7u);
  ASSERT_EQ(ids.size(), LevelPresets::LEVELS.size());
  EXPECT_EQ(ids.front(), "level_1");
  // A set drops duplicates, so seven entries left means seven different ids.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 7u);
  const std::set<std::string> objectives{
      "survive_time", "near_miss_count", "simultaneous_ball_count", "score_threshold", "door",
      "bots"};
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto& level = LevelPresets::LEVELS[i];
    SCOPED_TRACE(level.id);
    // The number in an id is its place counted from 1: the entry at index 0 must be "level_1".
    EXPECT_EQ(level.id, "level_" + std::to_string(i + 1));
    EXPECT_EQ(level.display_name, "Level " + std::to_string(i + 1));
    EXPECT_TRUE(objectives.count(level.objective_type));
    EXPECT_GT(level.target_value, 0.0);
    EXPECT_TRUE(level.ramp_enabled);
    // Each name is one its catalogue knows, not one that only falls back.
    const bool known_shape =
        level.room_shape_name == "Classic" ||
        &game::RoomPresets::get_shape(level.room_shape_name) != &game::RoomPresets::CLASSIC;
    EXPECT_TRUE(known_shape);
    // Comparing data pointers shows whether the lookup handed back the Medium table itself, which
    // is what an unknown name would give. Medium has to be let through by name, since for it that
    // same table is the right answer.
    EXPECT_TRUE(level.difficulty_preset_name == "Medium" ||
                game::DifficultyPresets::get_preset(level.difficulty_preset_name).data() !=
                    game::DifficultyPresets::MEDIUM.data());
  }
}

TEST(LevelPresets, GetLevelFindsByIdOrGivesNothing) {
  const auto level = LevelPresets::get_level("level_2");
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->display_name, "Level 2");
  EXPECT_EQ(level->objective_type, "survive_time");
  EXPECT_EQ(level->target_value, 60.0);
  const auto door = LevelPresets::get_level("level_6");
  ASSERT_TRUE(door.has_value());
  EXPECT_EQ(door->objective_type, "door");
  EXPECT_EQ(door->room_shape_name, "Corridor");
  EXPECT_FALSE(LevelPresets::get_level("no_such_level").has_value());
  EXPECT_FALSE(LevelPresets::get_level("").has_value());
}

TEST(LevelPresets, OnlyTheLevelJustBeforeUnlocks) {
  using Ids = std::vector<std::string>;
  const Ids ids{"level_1", "level_2", "level_3"};
  struct Case {
    const char* level;
    Ids cleared;
    bool unlocked;
  };
  // Only the direct predecessor counts: level_3 opens with level_2 cleared even though level_1 is
  // not. The unknown id is tried with everything cleared, because a search that ran off the end
  // and looked one place back would find level_3 cleared and open it.
  const Case cases[] = {
      {"level_1", {}, true},           {"level_1", {"level_3"}, true},
      {"level_2", {}, false},          {"level_2", {"level_1"}, true},
      {"level_3", {"level_1"}, false}, {"level_3", {"level_1", "level_2"}, true},
      {"level_3", {"level_2"}, true},  {"no_such_level", {"level_1", "level_2", "level_3"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelPresets::is_unlocked(c.level, ids, c.cleared), c.unlocked)
        << c.level << " with " << c.cleared.size() << " cleared";
  }
  EXPECT_FALSE(LevelPresets::is_unlocked("no_such_level", {"level_1", "level_2"}, {"level_1"}));
  // A repeated id counts at its first place.
  EXPECT_FALSE(LevelPresets::is_unlocked("b", {"a", "b", "c", "b"}, {"c"}));
}
