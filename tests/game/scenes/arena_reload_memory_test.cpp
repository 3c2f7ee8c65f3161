#include <gtest/gtest.h>
#include <malloc.h>

#include "game/arena/arena_fixture.hpp"
#include "game/scenes/scene_registry.hpp"

namespace {

using ArenaReloadMemoryTest = ArenaFixture;

// Connections held on every signal of the round, dead ones not yet dropped included.
size_t slots_on(const game::GameState& s) {
  return s.player_hit.slot_count() + s.difficulty_increased.slot_count() +
         s.near_miss.slot_count() + s.level_cleared.slot_count() + s.bot_killed.slot_count() +
         s.door_hit.slot_count();
}
size_t live_on(const game::GameState& s) {
  return s.player_hit.connection_count() + s.difficulty_increased.connection_count() +
         s.near_miss.connection_count() + s.level_cleared.connection_count() +
         s.bot_killed.connection_count() + s.door_hit.connection_count();
}

bool heap_is_measured() {
#if defined(__SANITIZE_ADDRESS__)
  return false;  // the sanitizer's allocator keeps its own books
#else
  return true;
#endif
}

TEST_F(ArenaReloadMemoryTest, ThousandsOfReloadsKeepConnectionsAndTheHeapBounded) {
  constexpr int RELOADS = 3000;
  tree.change_scene(game::ARENA_SCENE_NAME);
  frames(2);
  const size_t live = live_on(state());
  ASSERT_GT(live, 0u);
  size_t heap_after_warm_up = 0;
  size_t most_slots = 0;
  for (int i = 0; i < RELOADS; ++i) {
    tree.reload_current_scene();
    frames(1);
    most_slots = std::max(most_slots, slots_on(state()));
    if (i == RELOADS / 10) heap_after_warm_up = mallinfo2().uordblks;
  }
  EXPECT_EQ(live_on(state()), live);
  // A sweep runs each time a list doubles: never more than about twice the live ones each.
  EXPECT_LE(most_slots, 2 * live + 6 * 8);
  if (heap_is_measured()) {
    const size_t growth = mallinfo2().uordblks - std::min(mallinfo2().uordblks, heap_after_warm_up);
    // 490 bytes a reload leaked before: 1.3 MB here.
    EXPECT_LT(growth, 256u * 1024u) << growth << " bytes more after the warm-up";
  }
}

}  // namespace
