#include "engine/core/frame_stats.hpp"

#include <gtest/gtest.h>

namespace {

using engine::FrameStats;

TEST(FrameStats, MedianAndP99AreRanksOfTheFramesDrawn) {
  FrameStats stats;
  EXPECT_EQ(stats.median(), 0.0);
  EXPECT_EQ(stats.summary(), "frames 0, median 0.0 ms, p99 0.0 ms, longest 0.0 ms, first 0 ms after start");
  // 1..100 ms in a shuffled order, then one long stall.
  for (int i = 0; i < 100; ++i) stats.add((i * 37) % 100 + 1);
  EXPECT_EQ(stats.median(), 50.0);
  EXPECT_EQ(stats.percentile(0.99), 99.0);
  stats.add(1000.0);
  EXPECT_EQ(stats.count(), 101u);
  EXPECT_EQ(stats.median(), 51.0);
  EXPECT_EQ(stats.percentile(0.99), 100.0);
  EXPECT_EQ(stats.percentile(1.0), 1000.0);
  stats.set_first_frame_at(212.4);
  EXPECT_EQ(stats.summary(),
            "frames 101, median 51.0 ms, p99 100.0 ms, longest 1000.0 ms, first 212 ms after start");
}

TEST(FrameStats, ReadoutFollowsRecentFramesSmoothly) {
  FrameStats stats;
  stats.add(20.0);
  EXPECT_EQ(stats.readout(), "20.0 ms (50 fps)");
  // One slow frame moves the readout a little, a run of fast ones brings it down.
  stats.add(50.0);
  EXPECT_NEAR(stats.recent_average(), 21.0, 1e-9);
  for (int i = 0; i < 300; ++i) stats.add(10.0);
  EXPECT_NEAR(stats.recent_average(), 10.0, 0.01);
}

}  // namespace
