/*
 * Holds cleared level ids and best scores in memory and merges them into the file on save. The
 * constructor fills both fields through read_from, record_clear changes them, and save folds them
 * into what the file then holds, passing that content through read_from and to_config again.
 * Memory takes over the merged result only after a successful write.
 */
#include "game/game_state/level_progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace game {
namespace {

constexpr const char* PROGRESS_SECTION = "progress";

}  // namespace

// An empty directory is passed on as an empty path: appending SAVE_PATH to it would name a file in
// the working directory.
LevelProgress::LevelProgress(const std::filesystem::path& data_dir)
    : _file(data_dir.empty() ? data_dir : data_dir / SAVE_PATH) {
  if (const int dropped = read_from(_file.load()))
    std::fprintf(stderr, "dodgeroom: %d value(s) in %s made no sense and were dropped\n", dropped,
                 _file.path().c_str());
}

void LevelProgress::record_clear(const std::string& level_id, double score) {
  if (level_id.empty()) return;
  if (!is_cleared(level_id)) cleared_level_ids.push_back(level_id);
  // An existing best is left in place by try_emplace, so 120 stays after a clear with 90. Starting
  // a new entry at 0.0 makes a negative or NaN first score count as 0, a value read_from accepts.
  auto [it, inserted] = level_best_scores.try_emplace(level_id, 0.0);
  it->second = std::max(it->second, score);
}

bool LevelProgress::is_cleared(const std::string& level_id) const {
  return std::find(cleared_level_ids.begin(), cleared_level_ids.end(), level_id) !=
         cleared_level_ids.end();
}

bool LevelProgress::is_sensible_level_id(const std::string& level_id) {
  return !level_id.empty() && level_id.size() <= MAX_LEVEL_ID_BYTES &&
         std::none_of(level_id.begin(), level_id.end(), [](unsigned char c) {
           // The byte is taken as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative
           // and pass for control characters.
           return c < 0x20 || c == 0x7F;
         });
}

int LevelProgress::read_from(const engine::ConfigFile& content) {
  int dropped = 0;
  // A value of another kind where the list or the map should be counts as dropped.
  const auto* ids = content.get_value(PROGRESS_SECTION, "cleared_level_ids");
  const auto* bests = content.get_value(PROGRESS_SECTION, "level_best_scores");
  dropped += ids && !std::holds_alternative<engine::ConfigFile::StringList>(*ids);
  dropped += bests && !std::holds_alternative<engine::ConfigFile::RealMap>(*bests);
  cleared_level_ids.clear();
  std::unordered_set<std::string> seen;
  for (auto& id : content.get_string_list(PROGRESS_SECTION, "cleared_level_ids")) {
    if (!is_sensible_level_id(id)) {
      ++dropped;
    } else if (seen.insert(id).second) {
      cleared_level_ids.push_back(std::move(id));
    }
  }
  level_best_scores = content.get_real_map(PROGRESS_SECTION, "level_best_scores");
  dropped += static_cast<int>(std::erase_if(level_best_scores, [](const auto& entry) {
    return !is_sensible_level_id(entry.first) || !std::isfinite(entry.second) || entry.second < 0.0;
  }));
  return dropped;
}

engine::ConfigFile LevelProgress::to_config() const {
  engine::ConfigFile cfg;
  cfg.set_value(PROGRESS_SECTION, "cleared_level_ids", cleared_level_ids);
  cfg.set_value(PROGRESS_SECTION, "level_best_scores", level_best_scores);
  return cfg;
}

engine::SaveResult LevelProgress::save() {
  // The merge may run again later, onto a newer file (in a browser): it keeps this progress
  // as it is now, and leaves what it made where this save finds it.
  auto merged = std::make_shared<LevelProgress>(std::filesystem::path());
  engine::SaveResult written = _file.save(
      [ids = cleared_level_ids, scores = level_best_scores, merged](engine::ConfigFile& content) {
        *merged = LevelProgress({});
        merged->read_from(content);
        // The file's ids A, B and this progress's B, C give A, B, C.
        std::unordered_set<std::string> known(merged->cleared_level_ids.begin(),
                                              merged->cleared_level_ids.end());
        for (const std::string& id : ids)
          if (known.insert(id).second) merged->cleared_level_ids.push_back(id);
        for (const auto& [id, score] : scores) {
          auto [it, inserted] = merged->level_best_scores.try_emplace(id, score);
          it->second = std::max(it->second, score);
        }
        content = merged->to_config();
      });
  if (!written) return written;
  // A later run of the merge refills both fields before using them, so moving them out here takes
  // nothing it needs.
  cleared_level_ids = std::move(merged->cleared_level_ids);
  level_best_scores = std::move(merged->level_best_scores);
  return written;
}

}  // namespace game
