// The cost of loading the records: level_progress.cfg with n cleared levels, and the reader
// alone on the same text. Both grow in proportion to the file.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/config_file.hpp"
#include "game/game_state/level_progress.hpp"
#include "tests/support/files.hpp"

namespace {

// Short ids, so that even 116,000 of them fit under the size cap of a settings file.
std::string progress_text(int levels) {
  game::LevelProgress progress({});
  for (int i = 0; i < levels; ++i) {
    std::string id;
    for (int n = i; id.empty() || n > 0; n /= 36) id += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    progress.cleared_level_ids.push_back(id);
  }
  return progress.to_config().to_text();
}

void BM_LoadLevelProgress(benchmark::State& state) {
  test_support::TempDir dir;
  const std::string text = progress_text(int(state.range(0)));
  test_support::write_file(dir.path() / game::LevelProgress::SAVE_PATH, text);
  for (auto _ : state) {
    game::LevelProgress progress(dir.path());
    benchmark::DoNotOptimize(progress.cleared_level_ids.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_LoadLevelProgress)->Arg(1000)->Arg(10000)->Arg(116000)->Unit(benchmark::kMillisecond);

void BM_ReadConfigText(benchmark::State& state) {
  const std::string text = progress_text(int(state.range(0)));
  for (auto _ : state) {
    engine::ConfigFile cfg;
    benchmark::DoNotOptimize(cfg.parse(text));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadConfigText)->Arg(1000)->Arg(116000)->Unit(benchmark::kMillisecond);

}  // namespace
