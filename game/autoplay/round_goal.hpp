#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>

#include "game/autoplay/dodge_planner.hpp"

namespace game {

// What the round wants of the autoplayer besides staying untouched, by the level's
// objective: close passes for the near-miss level; for the door level a place beside the
// line of fire between the ring and the door until the door breaks, then the way out;
// the nearest coin for the bots level; the middle of the room otherwise.
class RoundGoal {
 public:
  struct Round {
    std::string objective_type;  // empty in endless play
    glm::vec2 room_center{0.0f};
    glm::vec2 ring{0.0f};           // where the spawner stands
    std::optional<glm::vec2> door;  // the escape door's middle
    bool door_open = false;
    std::optional<glm::vec2> exit;  // the exit trigger's middle
  };
  struct Bot {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
  };

  static constexpr float SURVIVAL_SAFE_GAP = 0.7f;
  // Close enough to count (the near band starts at 0.35 m), far enough not to be touched.
  static constexpr float NEAR_MISS_SAFE_GAP = 0.2f;
  static constexpr float EXIT_WEIGHT = 4.0f;
  static constexpr float WAIT_WEIGHT = 0.4f;
  static constexpr float BOT_WEIGHT = 3.0f;
  // How far beside the line of fire the door level waits, as a share of the way to the wall.
  static constexpr float WAIT_SIDE_SHARE = 0.5f;

  static DodgePlanner::Goal for_round(const Round& round, glm::vec2 player,
                                      std::span<const Bot> bots, float room_half_width);
  // Where to meet a fleeing bot: ahead of it by the time a sprint takes to get there.
  static glm::vec2 intercept(glm::vec2 player, const Bot& bot);
};

}  // namespace game
