/*
 * Picks the next move by trying a fixed set of candidates, simulating the body's path for each and
 * keeping the cheapest. The balls and stretches that could matter are marked once per decision,
 * and the costing of every candidate reads those marks. A cost adds up hits and near misses,
 * closeness to walls, distance to the goal and the room's centre, and the effort of the move
 * itself. Jumps are tried only when the ground moves all look bad, and the winner is remembered so
 * that the next decision leans toward it.
 */
#include "game/autoplay/dodge_planner.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/actors/camera_relative_movement_mode.hpp"
#include "game/actors/motion_math.hpp"
#include "game/actors/player.hpp"
#include "game/autoplay/ball_forecast.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace game {
namespace {

// The distance between a ball's centre and the capsule's axis at which the two just touch;
// subtracting it turns an axis distance into a gap.
constexpr float CONTACT = DodgePlanner::BALL_RADIUS + DodgePlanner::BODY_RADIUS;
// Bounds how far the body can get when distant balls are ruled out.
constexpr float SPRINT_SPEED = static_cast<float>(CameraRelativeMovementMode::SPEED *
                                                  CameraRelativeMovementMode::SPRINT_MULTIPLIER);

// The capsule's axis below and above the origin at a duck amount.
glm::vec2 axis_reach(float duck_amount) {
  // The origin stands 1 above the capsule's lowest point at any duck amount, so ducking lowers
  // only the top. The max keeps the axis from turning upside down when the capsule is no taller
  // than its two round ends.
  const float bottom = -1.0f + DodgePlanner::BODY_RADIUS;
  const float top = -1.0f + Player::capsule_height(duck_amount) - DodgePlanner::BODY_RADIUS;
  return {bottom, std::max(top, bottom)};
}

// The gap between a ball moving from b0 to b1 and the body's axis moving from a0 to a1 over
// the same time, the axis reaching `axis` below and above its origin.
float moving_gap(glm::vec3 b0, glm::vec3 b1, glm::vec3 a0, glm::vec3 a1, glm::vec2 axis) {
  // Subtracting the body's motion from the ball's leaves the axis at rest, so two moving shapes
  // become one distance between two fixed segments. The result is negative when they overlap.
  return segment_distance(b0 - a0, b1 - a1, {0.0f, axis.x, 0.0f}, {0.0f, axis.y, 0.0f}) - CONTACT;
}

// The first segment has no length and stands for the point p; the zeroed heights leave only the
// distance across the floor.
float flat_distance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  return segment_distance({p.x, 0.0f, p.z}, {p.x, 0.0f, p.z}, {a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
}

}  // namespace

void DodgePlanner::path_for(const Body& body, const Choice& choice, const RoomBounds& room,
                            int samples, float interval, Path& path) {
  // One more origin than stretches: stretch k runs from origin k to origin k + 1.
  path.origins.resize(samples + 1);
  path.axis.resize(samples);
  path.reach.resize(samples);
  glm::vec3 position = body.position;
  glm::vec3 kept = body.kept_direction;
  float vertical = body.vertical_velocity;
  bool on_floor = body.on_floor;
  float duck = body.duck_amount;
  // A jump asked for in the air is ignored, and since this sits before the loop a landing does not
  // jump again.
  if (choice.jump && on_floor) {
    vertical = Player::JUMP_VELOCITY;
    on_floor = false;
  }
  const glm::vec3 target(choice.direction.x, 0.0f, choice.direction.y);
  path.origins[0] = position;
  glm::vec2 axis = axis_reach(duck);
  for (int k = 0; k < samples; ++k) {
    // The smoothed direction carries over from stretch to stretch, so a reversal takes time to
    // show in the path, as it does for the real body.
    kept = CameraRelativeMovementMode::next_direction(kept, target, choice.sprint, interval);
    const glm::vec3 v = CameraRelativeMovementMode::velocity_for(kept, choice.sprint);
    const glm::vec2 flat = room.clamp_inside(
        glm::vec2(position.x, position.z) + glm::vec2(v.x, v.z) * interval, BODY_RADIUS);
    position.x = flat.x;
    position.z = flat.y;
    if (!on_floor) {
      // The height uses the speed from the start of the stretch, so it has to be updated before
      // the speed is; the half term then makes the fall exact for constant gravity.
      position.y += vertical * interval - 0.5f * Player::GRAVITY * interval * interval;
      vertical -= Player::GRAVITY * interval;
      // 1 is the origin's height when standing on the floor.
      if (position.y <= 1.0f) {
        position.y = 1.0f;
        vertical = 0.0f;
        on_floor = true;
      }
    }
    duck = Player::next_duck(duck, choice.duck, interval);
    const glm::vec2 next_axis = axis_reach(duck);
    // Over the stretch the capsule spans both heights.
    path.axis[k] = {std::min(axis.x, next_axis.x), std::max(axis.y, next_axis.y)};
    axis = next_axis;
    // How far from the stretch's starting origin a ball's centre can be and still touch: the way
    // travelled, the axis's farther end and the contact distance.
    path.reach[k] = glm::length(position - path.origins[k]) +
                    std::max(-path.axis[k].x, path.axis[k].y) + CONTACT;
    path.origins[k + 1] = position;
  }
}

float DodgePlanner::closest_gap(const Path& path, const BallForecast& balls, int ball,
                                float give_up_above, float* at_time, const uint8_t* near) {
  // Stays at the largest float when every stretch is skipped; at_time is then left untouched, so
  // the caller has to set it beforehand.
  float closest = std::numeric_limits<float>::max();
  for (int k = 0; k < balls.samples(); ++k) {
    if (near && !near[k]) continue;
    const BallForecast::Leg& leg = balls.leg(ball, k);
    const glm::vec3 a0 = path.origins[k];
    const glm::vec3 a1 = path.origins[k + 1];
    const glm::vec2 axis = path.axis[k];
    // Too far apart for the stretch to bring them within the gap that matters.
    const float reach = leg.length + path.reach[k] + give_up_above;
    const glm::vec3 apart = leg.start - a0;
    // Squares are compared to spare a square root for each ball and stretch.
    if (glm::dot(apart, apart) > reach * reach) continue;
    float gap;
    if (leg.turn_at < 1.0f) {
      // A bounce splits the stretch in two, and the body is split at the same moment. With turn_at
      // 0.25 and a body moving from x 0 to 0.4, it is at 0.1 when the ball turns.
      const glm::vec3 a_turn = glm::mix(a0, a1, leg.turn_at);
      gap = std::min(moving_gap(leg.start, leg.turn, a0, a_turn, axis),
                     moving_gap(leg.turn, leg.end, a_turn, a1, axis));
    } else {
      gap = moving_gap(leg.start, leg.end, a0, a1, axis);
    }
    if (gap < closest) {
      closest = gap;
      if (at_time) *at_time = static_cast<float>(k) * balls.interval();
    }
    // The first contact settles it: later stretches could not make it less of a hit, and its time
    // is the one that counts.
    if (gap < 0.0f) break;
  }
  return closest;
}

float DodgePlanner::cost_of(const Path& path, const Choice& choice, const BallForecast& balls,
                            const RoomBounds& room, const Goal& goal) const {
  const float horizon = static_cast<float>(balls.samples()) * balls.interval();
  float cost = 0.0f;
  for (int b : _relevant) {
    float at = 0.0f;
    const float gap = closest_gap(path, balls, b, goal.safe_gap, &at,
                                  &_near[static_cast<size_t>(b) * balls.samples()]);
    // What comes sooner is surer: the balls' bounces off each other change the rest.
    const float sureness = 1.0f - 0.5f * at / horizon;
    // A hit in the first stretch counts in full; in the last of twelve, at is 11/12 of the horizon
    // and the factor has dropped to 0.54.
    if (gap < 0.0f) {
      cost += weights.hit * sureness;
    } else if (gap < goal.safe_gap) {
      // Grows with the square: for a safe_gap of 0.4, a gap of 0.1 gives x = 0.75 and a share of
      // 0.56, while 0.3 gives only 0.06. Reaching this branch means safe_gap is above zero, so the
      // division holds.
      const float x = (goal.safe_gap - gap) / goal.safe_gap;
      cost += weights.close * x * x * sureness;
    }
  }
  // Walls and the room's centre are judged by where the path ends, not by what it passes.
  const glm::vec3 end = path.origins.back();
  const glm::vec2 flat(end.x, end.z);
  for (const RoomBounds::Wall& w : room.walls()) {
    if (w.open) continue;
    // The cost rises evenly from nothing at wall_reach to the full weight at touch; an open wall
    // adds none, so leaving through it is not discouraged.
    const float d = glm::dot(w.normal, flat) - w.face - BODY_RADIUS;
    if (d < weights.wall_reach)
      cost += weights.wall * (weights.wall_reach - d) / weights.wall_reach;
  }
  if (goal.point) {
    // The nearest the path comes: a goal is reached on the way (a coin touched, the exit
    // crossed), and running past it is no worse than stopping there.
    float nearest = std::numeric_limits<float>::max();
    for (const glm::vec3& o : path.origins)
      nearest = std::min(nearest, glm::distance(glm::vec2(o.x, o.z), *goal.point));
    cost += goal.weight * nearest;
  }
  cost += weights.center * glm::distance(flat, goal.room_center);
  if (choice.sprint) cost += weights.sprint;
  if (choice.jump) cost += weights.jump;
  if (choice.duck) cost += weights.duck;
  // The discount stops the body from flickering between moves of nearly equal cost.
  if (choice == _last) cost -= weights.keep;
  return cost;
}

void DodgePlanner::_mark_relevant(const Body& body, const BallForecast& balls, float safe_gap) {
  _relevant.clear();
  // One flag per ball and stretch, laid out ball by ball; cost_of hands out a pointer to a ball's
  // row by the same sum.
  _near.assign(static_cast<size_t>(balls.ball_count()) * balls.samples(), 0);
  for (int b = 0; b < balls.ball_count(); ++b) {
    bool relevant = false;
    for (int k = 0; k < balls.samples(); ++k) {
      const BallForecast::Leg& leg = balls.leg(b, k);
      // Measured from where the body is now, with a sprint up to the end of stretch k, so one
      // marking serves every candidate.
      const float reach =
          SPRINT_SPEED * static_cast<float>(k + 1) * balls.interval() + CONTACT + safe_gap;
      const float near = leg.turn_at < 1.0f
                             ? std::min(flat_distance(body.position, leg.start, leg.turn),
                                        flat_distance(body.position, leg.turn, leg.end))
                             : flat_distance(body.position, leg.start, leg.end);
      // Across the floor only, which is never farther than the true distance.
      if (near <= reach) {
        _near[static_cast<size_t>(b) * balls.samples() + k] = 1;
        relevant = true;
      }
    }
    if (relevant) _relevant.push_back(b);
  }
}

DodgePlanner::Choice DodgePlanner::choose(const Body& body, const BallForecast& balls,
                                          const RoomBounds& room, const Goal& goal) {
  // Has to come before any candidate is costed, since cost_of reads the marks left here.
  _mark_relevant(body, balls, goal.safe_gap);
  Choice best;
  float best_cost = std::numeric_limits<float>::max();
  const auto consider = [&](const Choice& c) {
    path_for(body, c, room, balls.samples(), balls.interval(), _path);
    const float cost = cost_of(_path, c, balls, room, goal);
    // On equal costs the earlier candidate stays, so standing still beats a move that gains
    // nothing.
    if (cost < best_cost) {
      best_cost = cost;
      best = c;
    }
  };
  const auto each_move = [&](bool jump, bool duck) {
    consider({{0.0f, 0.0f}, false, jump, duck});
    for (int i = 0; i < DIRECTIONS; ++i) {
      // Directions are spread evenly over a full turn, each tried walking and sprinting.
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / DIRECTIONS;
      const glm::vec2 direction(std::cos(angle), std::sin(angle));
      consider({direction, false, jump, duck});
      consider({direction, true, jump, duck});
    }
  };
  // The ground moves go first because the jump test reads their best cost. Sureness stays above a
  // half, so a hit alone adds more than 0.5 of weights.hit, which is over the 0.4 limit.
  each_move(false, false);
  each_move(false, true);
  // A jump commits the body to the air for more than a second: only when the ground
  // holds no way out.
  if (body.on_floor && best_cost >= weights.hit * 0.4f) {
    // Jumps compete by the same cost and win only if cheaper than the best ground move.
    each_move(true, false);
    each_move(true, true);
  }
  _last = best;
  return best;
}

}  // namespace game
