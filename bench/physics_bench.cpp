// The cost of the balls' physics: one step with n balls in the Classic room, and the
// whole ten-minute soak scenario of 300 balls in each room.
#include <benchmark/benchmark.h>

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

void BM_Soak(benchmark::State& state, const char* shape, const char* size) {
  for (auto _ : state) {
    testing_support::BallArena scene(shape, size, 300);
    for (int s = 0; s < 10 * 60 * 60; ++s) scene.step();
  }
}
BENCHMARK_CAPTURE(BM_Soak, ClassicSmall, "Classic", "Small")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Soak, ClassicHuge, "Classic", "Huge")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Soak, CorridorSmall, "Corridor", "Small")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Soak, CorridorHuge, "Corridor", "Huge")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Soak, OctagonSmall, "Octagon", "Small")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Soak, OctagonHuge, "Octagon", "Huge")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
