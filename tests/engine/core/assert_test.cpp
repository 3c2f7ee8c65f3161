/*
 * Checks ENGINE_ASSERT in both kinds of build, of which NDEBUG lets only one be compiled. A
 * release build must not evaluate the condition; a debug build evaluates it once and ends the
 * process with a message when it is false. The debug half also breaks rules of the sphere grid,
 * the box list and the node tree to see their checks fire.
 */
#include "engine/core/assert.hpp"

#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/physics/box_list.hpp"
#include "engine/physics/sphere_grid.hpp"

namespace {

#ifdef NDEBUG

TEST(EngineAssert, ReleaseBuildsDoNotEvenEvaluateTheCondition) {
  int evaluated = 0;
  ENGINE_ASSERT(++evaluated > 0, "never evaluated");
  EXPECT_EQ(evaluated, 0);
}

#else

TEST(EngineAssertDeathTest, StopsWithTheFileLineAndMessage) {
  int evaluated = 0;
  ENGINE_ASSERT(++evaluated > 0, "holds");
  EXPECT_EQ(evaluated, 1);
  EXPECT_DEATH(ENGINE_ASSERT(evaluated == 2, "one is not two"),
               "assert_test\\.cpp:[0-9]+: one is not two \\(evaluated == 2 does not hold\\)");
}

// What the engine relies on, broken the way only a fault of ours could break it.
TEST(EngineAssertDeathTest, TheEnginesInvariantsAreChecked) {
  // A death test runs its block in a child process, so the test itself goes on afterwards.
  EXPECT_DEATH(
      {
        engine::SphereGrid grid(1.5f);
        const auto id = grid.insert(btVector3(0, 0, 0), 0.3f, nullptr);
        grid.remove(id);
        grid.remove(id);
      },
      "removes only a sphere it holds");
  EXPECT_DEATH(
      {
        engine::BoxList boxes;
        const auto id = boxes.insert(btVector3(0, 0, 0), btVector3(1, 1, 1), nullptr);
        boxes.remove(id);
        boxes.move(id, btVector3(0, 0, 0), btVector3(2, 2, 2));
      },
      "moves only a box it holds");
  EXPECT_DEATH(
      {
        engine::Node parent("Parent");
        parent.add_child(nullptr);
      },
      "a child is a node of its own");
}

#endif

}  // namespace
