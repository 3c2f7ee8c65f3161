// The reader of player_stats.cfg.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_target.hpp"
#include "game/game_state/player_stats.hpp"

namespace {

// Compares bits instead of values, so 0.0 and -0.0 count as different and a NaN equals an
// identical one.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rules that hold for any stats, whatever the input held. It runs both after reading and after a
// further round, so recording must keep them too.
void check_sense(const game::PlayerStats& stats) {
  FUZZ_CHECK(stats.rounds_played >= 0);
  FUZZ_CHECK(std::isfinite(stats.highest_score) && stats.highest_score >= 0.0);
  FUZZ_CHECK(std::isfinite(stats.best_survival_time) && stats.best_survival_time >= 0.0);
  // Summed in 64 bits so that adding several large counts cannot overflow the sum itself.
  int64_t preset_rounds = 0;
  for (const auto& [name, best] : stats.preset_bests) {
    FUZZ_CHECK(best.rounds_played >= 0);
    FUZZ_CHECK(std::isfinite(best.best_score) && best.best_score >= 0.0);
    FUZZ_CHECK(std::isfinite(best.best_survival_time) && best.best_survival_time >= 0.0);
    // A preset's best is also a candidate for the overall best, so it can never exceed it.
    FUZZ_CHECK(best.best_score <= stats.highest_score);
    FUZZ_CHECK(best.best_survival_time <= stats.best_survival_time);
    preset_rounds += best.rounds_played;
  }
  // The total may stop at INT32_MAX while the presets go on adding up: two of 2,000,000,000 make
  // 4,000,000,000, above 2,147,483,647. Only then may the sum exceed the total.
  FUZZ_CHECK(preset_rounds <= stats.rounds_played || stats.rounds_played == INT32_MAX);
}

}  // namespace

FUZZ_TARGET(records) {
  engine::ConfigFile content;
  if (!fuzz::read_config(data, size, content)) return;
  game::PlayerStats stats({});
  stats.read_from(content);
  check_sense(stats);

  // What was read is written and read back unchanged, and nothing needs repair then.
  game::PlayerStats back({});
  // The second read starts from an empty object, so all it holds came through the written form.
  FUZZ_CHECK(back.read_from(stats.to_config()) == 0);
  FUZZ_CHECK(back.rounds_played == stats.rounds_played);
  FUZZ_CHECK(same(back.highest_score, stats.highest_score));
  FUZZ_CHECK(same(back.best_survival_time, stats.best_survival_time));
  for (const char* name : game::PlayerStats::PRESET_NAMES) {
    FUZZ_CHECK(back.get_preset_best(name).rounds_played == stats.get_preset_best(name).rounds_played);
    FUZZ_CHECK(same(back.get_preset_best(name).best_score, stats.get_preset_best(name).best_score));
  }

  // One more round never wraps a count.
  stats.record_round("Medium", 1.0, 1.0);
  // A count that wrapped past INT32_MAX would turn negative and fail the first check.
  check_sense(stats);
}
