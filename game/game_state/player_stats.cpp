/*
 * Counts rounds and keeps best scores and survival times, overall and for each preset, and merges
 * them with the file on save. Bests merge by taking the larger value. Counts are sums, so the
 * saved counts serve as a baseline and only the rounds played since then are added to the file's.
 * For this, _remember_saved_counts has to follow the load and each successful save. _repair keeps
 * the overall fields from falling below what the presets imply.
 */
#include "game/game_state/player_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace game {
namespace {

constexpr const char* STATS_SECTION = "stats";
constexpr int MAX_COUNT = std::numeric_limits<int>::max();

// Compares before adding, so the sum itself cannot overflow: MAX_COUNT plus 1 stays MAX_COUNT. `b`
// must not be negative, or the subtraction would overflow instead.
int saturating_add(int a, int b) { return a > MAX_COUNT - b ? MAX_COUNT : a + b; }

// An absent key gives 0 without a repair; a negative count or a value of another kind gives 0 with
// one. With a 32-bit int, 3000000000 becomes 2147483647 and also counts as a repair.
int read_count(const engine::ConfigFile& cfg, const char* section, const char* key, int& repairs) {
  const engine::ConfigFile::Value* v = cfg.get_value(section, key);
  if (!v) return 0;
  const int64_t* count = std::get_if<int64_t>(v);
  if (count && *count >= 0 && *count <= MAX_COUNT) return static_cast<int>(*count);
  ++repairs;
  // A count past the largest (also past what an integer holds) stays at the largest.
  const double* large = std::get_if<double>(v);
  if ((count && *count > MAX_COUNT) || (large && std::isfinite(*large) && *large > MAX_COUNT))
    return MAX_COUNT;
  return 0;
}

double read_best(const engine::ConfigFile& cfg, const char* section, const char* key,
                 int& repairs) {
  if (!cfg.get_value(section, key)) return 0.0;
  // The fallback of -1 fails the check below, so it ends as a repair and 0.
  const double v = cfg.get_real(section, key, -1.0);
  if (std::isfinite(v) && v >= 0.0) return v;
  ++repairs;
  return 0.0;
}

// Raises `value` to at least `floor`; true when it had to.
template <class T>
bool raise_to(T& value, T floor) {
  if (value >= floor) return false;
  value = floor;
  return true;
}

}  // namespace

PlayerStats::PlayerStats(const std::filesystem::path& data_dir)
    : _file(data_dir.empty() ? data_dir : data_dir / SAVE_PATH) {
  for (const char* name : PRESET_NAMES) preset_bests[name] = PresetBest{};
  const engine::ConfigFile content = _file.load();
  if (const int repairs = read_from(content))
    std::fprintf(stderr, "dodgeroom: %d value(s) in %s made no sense and were repaired\n", repairs,
                 _file.path().c_str());
  // Taken after the repairs: if the overall count was raised from 3 to 10, the baseline is 10 and
  // the 7 do not pass for rounds played here.
  _remember_saved_counts();
}

void PlayerStats::record_round(const std::string& preset_name, double score, double survival_time) {
  rounds_played = saturating_add(rounds_played, 1);
  highest_score = std::max(highest_score, score);
  best_survival_time = std::max(best_survival_time, survival_time);
  // A name outside PRESET_NAMES gets an entry too and counts in the overall fields, but to_config
  // does not write that entry.
  PresetBest& best = preset_bests[preset_name];
  best.rounds_played = saturating_add(best.rounds_played, 1);
  best.best_score = std::max(best.best_score, score);
  best.best_survival_time = std::max(best.best_survival_time, survival_time);
}

PresetBest PlayerStats::get_preset_best(const std::string& preset_name) const {
  // Uses find because operator[] would insert an entry, which a const method cannot do. An unknown
  // name gives an empty PresetBest.
  auto it = preset_bests.find(preset_name);
  return it == preset_bests.end() ? PresetBest{} : it->second;
}

int PlayerStats::read_from(const engine::ConfigFile& content) {
  int repairs = 0;
  rounds_played = read_count(content, STATS_SECTION, "rounds_played", repairs);
  highest_score = read_best(content, STATS_SECTION, "highest_score", repairs);
  best_survival_time = read_best(content, STATS_SECTION, "best_survival_time", repairs);
  for (const char* name : PRESET_NAMES) {
    PresetBest& best = preset_bests[name];
    best.best_score = read_best(content, name, "best_score", repairs);
    best.best_survival_time = read_best(content, name, "best_survival_time", repairs);
    best.rounds_played = read_count(content, name, "rounds_played", repairs);
  }
  return repairs + _repair();
}

// The all-time fields cover every preset's rounds.
int PlayerStats::_repair() {
  int repairs = 0;
  int preset_rounds = 0;
  for (const auto& [name, best] : preset_bests) {
    repairs += raise_to(highest_score, best.best_score);
    repairs += raise_to(best_survival_time, best.best_survival_time);
    preset_rounds = saturating_add(preset_rounds, best.rounds_played);
  }
  // Presets with 4 and 6 rounds raise an overall count of 7 to 10, as one repair. An overall count
  // of 12 stays, as it may be higher than the sum.
  return repairs + raise_to(rounds_played, preset_rounds);
}

engine::ConfigFile PlayerStats::to_config() const {
  engine::ConfigFile cfg;
  cfg.set_value(STATS_SECTION, "rounds_played", int64_t{rounds_played});
  cfg.set_value(STATS_SECTION, "highest_score", highest_score);
  cfg.set_value(STATS_SECTION, "best_survival_time", best_survival_time);
  for (const char* name : PRESET_NAMES) {
    const PresetBest best = get_preset_best(name);
    cfg.set_value(name, "best_score", best.best_score);
    cfg.set_value(name, "best_survival_time", best.best_survival_time);
    cfg.set_value(name, "rounds_played", int64_t{best.rounds_played});
  }
  return cfg;
}

PlayerStats PlayerStats::_merged_onto(const PlayerStats& on_disk) const {
  PlayerStats merged = *this;
  const auto add_own_rounds = [](int on_disk, int mine, int saved) {
    // The max keeps the added count from being negative, as saturating_add requires.
    return saturating_add(on_disk, std::max(0, mine - saved));
  };
  // With 10 rounds at the last save, 13 now and 12 in the file by then, the result is 12 + (13 -
  // 10) = 15. Taking the larger count would lose two rounds.
  merged.rounds_played = add_own_rounds(on_disk.rounds_played, rounds_played, _saved_rounds);
  merged.highest_score = std::max(highest_score, on_disk.highest_score);
  merged.best_survival_time = std::max(best_survival_time, on_disk.best_survival_time);
  for (size_t i = 0; i < PRESET_NAMES.size(); ++i) {
    // `merged` began as a copy of this object, so this entry still holds its own count when the
    // difference is taken below.
    PresetBest& best = merged.preset_bests[PRESET_NAMES[i]];
    const PresetBest theirs = on_disk.get_preset_best(PRESET_NAMES[i]);
    best.rounds_played =
        add_own_rounds(theirs.rounds_played, best.rounds_played, _saved_preset_rounds[i]);
    best.best_score = std::max(best.best_score, theirs.best_score);
    best.best_survival_time = std::max(best.best_survival_time, theirs.best_survival_time);
  }
  // The fields were merged one by one, so the overall ones are checked against the presets again.
  merged._repair();
  return merged;
}

void PlayerStats::_remember_saved_counts() {
  _saved_rounds = rounds_played;
  for (size_t i = 0; i < PRESET_NAMES.size(); ++i)
    _saved_preset_rounds[i] = get_preset_best(PRESET_NAMES[i]).rounds_played;
}

engine::SaveResult PlayerStats::save() {
  // The merge may run again later, onto a newer file (in a browser): it keeps these records
  // as they are now, and leaves what it made where this save finds it.
  auto merged = std::make_shared<PlayerStats>(*this);
  // `mine` carries the baseline along with the counts, so a second run adds the same difference to
  // the newer file, not to the result of the first.
  engine::SaveResult written = _file.save([mine = *this, merged](engine::ConfigFile& content) {
    PlayerStats on_disk({});
    on_disk.read_from(content);
    *merged = mine._merged_onto(on_disk);
    content = merged->to_config();
  });
  // After a failed write the baseline stays, so the next save still adds these rounds.
  if (!written) return written;
  *this = std::move(*merged);
  // The merged object carried the old baseline along. Without a new one, the next save would add
  // the same rounds again.
  _remember_saved_counts();
  return written;
}

}  // namespace game
