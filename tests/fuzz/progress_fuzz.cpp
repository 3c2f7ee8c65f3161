// The reader of level_progress.cfg.
#include <cmath>
#include <unordered_set>

#include "fuzz/fuzz_target.hpp"
#include "game/game_state/level_progress.hpp"

// Input that does not parse ends the run early. From anything else read_from must keep only
// sensible entries, which then survive a trip through to_config unchanged.
FUZZ_TARGET(progress) {
  engine::ConfigFile content;
  if (!fuzz::read_config(data, size, content)) return;
  game::LevelProgress progress({});
  progress.read_from(content);

  std::unordered_set<std::string> ids;
  for (const std::string& id : progress.cleared_level_ids) {
    FUZZ_CHECK(game::LevelProgress::is_sensible_level_id(id));
    // insert reports false for an id already present, so a level listed twice breaks the check.
    FUZZ_CHECK(ids.insert(id).second);
  }
  for (const auto& [id, best] : progress.level_best_scores) {
    FUZZ_CHECK(game::LevelProgress::is_sensible_level_id(id));
    FUZZ_CHECK(std::isfinite(best) && best >= 0.0);
  }

  game::LevelProgress back({});
  // A result of 0 means the reader found nothing to correct in its own output.
  FUZZ_CHECK(back.read_from(progress.to_config()) == 0);
  FUZZ_CHECK(back.cleared_level_ids == progress.cleared_level_ids);
  FUZZ_CHECK(back.level_best_scores == progress.level_best_scores);
}
