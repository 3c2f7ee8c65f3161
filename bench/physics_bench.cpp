// The cost of the balls' physics: one step with n balls in the Classic room, and the
// whole ten-minute soak scenario of 300 balls in each room.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/ball_arena.hpp"

namespace {

void BM_BallStep(benchmark::State& state) {
  const int n = int(state.range(0));
  testing_support::BallArena scene("Classic", "Medium", n);
  for (int i = 0; i < 60; ++i) scene.step();  // past the start, where balls may overlap
  for (auto _ : state) scene.step();
  // Shown as time per ball and step.
  state.counters["per_ball"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BallStep)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Soak(benchmark::State& state, testing_support::RoomChoice room) {
  for (auto _ : state) {
    testing_support::BallArena scene(room.shape, room.size, testing_support::SOAK_BALLS);
    for (int s = 0; s < testing_support::SOAK_STEPS; ++s) scene.step();
  }
}

const bool SOAK_REGISTERED = [] {
  for (const testing_support::RoomChoice& room : testing_support::SOAK_ROOMS) {
    const std::string name = std::string("BM_Soak/") + room.shape + room.size;
    benchmark::RegisterBenchmark(name.c_str(), [room](benchmark::State& s) { BM_Soak(s, room); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
