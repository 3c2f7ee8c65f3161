#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace game {

class BallForecast;
class RoomBounds;

// Picks what to do for the next moment of a round: which way to run, whether to sprint,
// jump or duck. Each choice is tried as if held for the whole forecast, with the player's
// own rules of motion, against every ball's forecast path; the choice that keeps the
// widest berth, away from the walls and toward the goal, wins.
class DodgePlanner {
 public:
  // The player's body as it stands now.
  struct Body {
    glm::vec3 position{0.0f, 1.0f, 0.0f};  // its origin, 1.0 above its soles
    float vertical_velocity = 0.0f;
    bool on_floor = true;
    float duck_amount = 0.0f;
    // The movement mode's kept direction: where a sprint is heading now.
    glm::vec3 kept_direction{0.0f};
  };
  struct Choice {
    glm::vec2 direction{0.0f};  // world (x, z), unit or zero
    bool sprint = false;
    bool jump = false;
    bool duck = false;
    bool operator==(const Choice&) const = default;
  };
  // What the round asks for beside staying untouched.
  struct Goal {
    std::optional<glm::vec2> point;
    float weight = 0.0f;  // cost per metre between the point and the path's nearest
    // Ball gaps below this cost something: wide for plain survival, narrow where close
    // passes are wanted.
    float safe_gap = 0.7f;
    glm::vec2 room_center{0.0f};
  };
  // The costs the choices are weighed by; the defaults are what plays best.
  struct Weights {
    float hit = 1000.0f;
    float close = 30.0f;
    float wall = 6.0f;
    float wall_reach = 2.0f;  // metres from a wall where it starts to cost
    float center = 0.15f;
    float sprint = 0.05f;
    float jump = 1.0f;
    float duck = 0.3f;
    float keep = 0.3f;  // the last choice's bonus, so the plan does not flicker
  };

  static constexpr int DIRECTIONS = 16;
  static constexpr float BALL_RADIUS = 0.3f;
  static constexpr float BODY_RADIUS = 0.4f;

  Weights weights;

  // The best choice for the body against the forecast balls in the room.
  Choice choose(const Body& body, const BallForecast& balls, const RoomBounds& room,
                const Goal& goal);
  const Choice& last_choice() const { return _last; }

  // Where the body's origin is at each of the forecast's samples (samples + 1 points), and
  // the reach of its capsule's axis below and above the origin over each stretch.
  struct Path {
    std::vector<glm::vec3> origins;
    std::vector<glm::vec2> axis;  // (lowest, highest) relative to the origin
    std::vector<float>
        reach;  // how far the capsule reaches from the origin's start over each stretch
  };
  static void path_for(const Body& body, const Choice& choice, const RoomBounds& room, int samples,
                       float interval, Path& path);
  // The cost of the path against the balls (only those marked relevant).
  float cost_of(const Path& path, const Choice& choice, const BallForecast& balls,
                const RoomBounds& room, const Goal& goal) const;
  // The smallest gap between the body on its path and one ball, with the time it comes;
  // `near` (one flag per stretch, or null for all) marks the stretches worth measuring.
  static float closest_gap(const Path& path, const BallForecast& balls, int ball,
                           float give_up_above, float* at_time = nullptr,
                           const uint8_t* near = nullptr);

 private:
  void _mark_relevant(const Body& body, const BallForecast& balls, float safe_gap);

  Choice _last;
  Path _path;
  std::vector<int> _relevant;
  // Per ball and stretch: whether any choice's body could come close there.
  std::vector<uint8_t> _near;
};

}  // namespace game
