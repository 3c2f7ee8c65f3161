// The cost of the balls' physics: one step with n balls in the Classic room beside the
// plain way (one Bullet sweep per ball), the same at one density in rooms widened with the
// count, and the whole ten-minute soak scenario of 300 balls in each room.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/plain_ball_world.hpp"
#include "tests/support/ball_arena.hpp"

namespace {

constexpr int WARM_UP_STEPS = 60;  // past the start, where balls may overlap

void count_per_ball(benchmark::State& state, int balls) {
  state.counters["per_ball"] = benchmark::Counter(
      double(balls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void run_game(benchmark::State& state, const game::RoomPreset& room, int n) {
  testing_support::BallArena scene(room, n);
  for (int i = 0; i < WARM_UP_STEPS; ++i) scene.step();
  for (auto _ : state) scene.step();
  count_per_ball(state, n);
}

void run_plain(benchmark::State& state, const game::RoomPreset& room, int n) {
  const testing_support::BallArena scene(room, n);
  bench_support::PlainBallWorld plain(scene);
  for (int i = 0; i < WARM_UP_STEPS; ++i) plain.step(1.0f / 60.0f);
  for (auto _ : state) plain.step(1.0f / 60.0f);
  count_per_ball(state, n);
}

game::RoomPreset classic_medium() { return game::RoomPresets::get_preset("Classic", "Medium"); }

void BM_BallStep(benchmark::State& state) {
  run_game(state, classic_medium(), int(state.range(0)));
}
void BM_PlainStep(benchmark::State& state) {
  run_plain(state, classic_medium(), int(state.range(0)));
}
void BM_BallStepDense(benchmark::State& state) {
  const int n = int(state.range(0));
  run_game(state, testing_support::dense_classic(n), n);
}
void BM_PlainStepDense(benchmark::State& state) {
  const int n = int(state.range(0));
  run_plain(state, testing_support::dense_classic(n), n);
}
BENCHMARK(BM_BallStep)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BallStepDense)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStepDense)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
