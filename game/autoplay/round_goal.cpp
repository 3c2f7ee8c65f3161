/*
 * Translates the round's objective type into the point, weight and safe gap that the dodge planner
 * weighs. Each call starts from the plain survival goal and changes only what the objective needs,
 * so an unknown type, or a bots round with no bots left, keeps that goal without a point.
 */
#include "game/autoplay/round_goal.hpp"

#include <limits>

#include "game/actors/camera_relative_movement_mode.hpp"

namespace game {
namespace {

constexpr float SPRINT_SPEED =
    CameraRelativeMovementMode::SPEED * CameraRelativeMovementMode::SPRINT_MULTIPLIER;
constexpr float MAX_LEAD_SECONDS = 0.6f;

}  // namespace

glm::vec2 RoundGoal::intercept(glm::vec2 player, const Bot& bot) {
  // The cap keeps a distant bot's straight-line prediction from running far ahead of it.
  const float lead = std::min(glm::distance(player, bot.position) / SPRINT_SPEED, MAX_LEAD_SECONDS);
  return bot.position + bot.velocity * lead;
}

DodgePlanner::Goal RoundGoal::for_round(const Round& round, glm::vec2 player,
                                        std::span<const Bot> bots, float room_half_width) {
  DodgePlanner::Goal goal;
  goal.room_center = round.room_center;
  goal.safe_gap = SURVIVAL_SAFE_GAP;
  if (round.objective_type == "near_miss_count") {
    goal.safe_gap = NEAR_MISS_SAFE_GAP;
  } else if (round.objective_type == "door" && round.door) {
    if (round.door_open && round.exit) {
      goal.point = *round.exit;
      goal.weight = EXIT_WEIGHT;
    } else {
      // Halfway to the door, off to the side of the ring's line to it.
      const glm::vec2 along = *round.door - round.ring;
      // With room centre and ring at (0, 0), door at (10, 0) and half width 4, side is (0, 1) and
      // the point is (5, 2).
      const glm::vec2 side = glm::normalize(glm::vec2(-along.y, along.x));
      goal.point =
          (round.room_center + *round.door) * 0.5f + side * (room_half_width * WAIT_SIDE_SHARE);
      goal.weight = WAIT_WEIGHT;
    }
  } else if (round.objective_type == "bots" && !bots.empty()) {
    const Bot* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Bot& b : bots) {
      const float d = glm::distance(player, b.position);
      // The strict comparison leaves a tie with the earlier bot.
      if (d < best) {
        best = d;
        nearest = &b;
      }
    }
    goal.point = intercept(player, *nearest);
    goal.weight = BOT_WEIGHT;
  }
  return goal;
}

}  // namespace game
