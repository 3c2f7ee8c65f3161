/*
 * Checks which objective class make_level_objective builds for a type string and that the target
 * value is handed on to it. The results are held through base pointers, so the helper below finds
 * the concrete class with a dynamic cast. Unknown strings and the types that need scene objects
 * get tests of their own.
 */
#include "game/campaign/level_objective_factory.hpp"

#include <gtest/gtest.h>

#include "engine/physics/area_3d.hpp"
#include "game/arena/escape_door.hpp"
#include "game/campaign/bots_cleared_objective.hpp"
#include "game/campaign/door_objective.hpp"
#include "game/campaign/near_miss_count_objective.hpp"
#include "game/campaign/score_threshold_objective.hpp"
#include "game/campaign/simultaneous_ball_count_objective.hpp"
#include "game/campaign/survive_time_objective.hpp"

namespace {

template <class T>
bool is(const std::unique_ptr<game::LevelObjective>& objective) {
  return dynamic_cast<T*>(objective.get()) != nullptr;
}

TEST(LevelObjectiveFactory, PicksTheObjectiveByTypeWithItsTarget) {
  auto near = game::make_level_objective("near_miss_count", 8.0);
  EXPECT_TRUE(is<game::NearMissCountObjective>(near));
  EXPECT_DOUBLE_EQ(near->target_value, 8.0);
  EXPECT_TRUE(is<game::SimultaneousBallCountObjective>(
      game::make_level_objective("simultaneous_ball_count", 6.0)));
  EXPECT_TRUE(
      is<game::ScoreThresholdObjective>(game::make_level_objective("score_threshold", 1500.0)));
  EXPECT_TRUE(is<game::SurviveTimeObjective>(game::make_level_objective("survive_time", 30.0)));
}

TEST(LevelObjectiveFactory, UnknownTypesSurviveTheTarget) {
  // Matching is exact: "Survive_Time" differs from the known name only in its capitals and is
  // still expected to take the fallback.
  for (const char* type : {"", "Survive_Time", "escape"}) {
    auto objective = game::make_level_objective(type, 12.0);
    EXPECT_TRUE(is<game::SurviveTimeObjective>(objective)) << type;
    EXPECT_DOUBLE_EQ(objective->target_value, 12.0);
  }
}

TEST(LevelObjectiveFactory, DoorAndBotLevelsGetTheirObjectives) {
  game::EscapeDoor door;
  engine::Area3D trigger;
  // The objective is declared after the door and the trigger it is given by address, so it is
  // destroyed before them.
  auto escape = game::make_level_objective("door", 20.0, {&door, &trigger});
  // Has to stop the test on a mismatch, because the static_cast below is only valid for a
  // DoorObjective.
  ASSERT_TRUE(is<game::DoorObjective>(escape));
  EXPECT_EQ(static_cast<game::DoorObjective*>(escape.get())->escape_door(), &door);
  EXPECT_DOUBLE_EQ(escape->target_value, 20.0);
  auto bots = game::make_level_objective("bots", 10.0);
  EXPECT_TRUE(is<game::BotsClearedObjective>(bots));
  EXPECT_DOUBLE_EQ(bots->target_value, 10.0);
}

}  // namespace
