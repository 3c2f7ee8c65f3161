#pragma once
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace game {

class RoomBounds;

// Where every ball will be over the next moments: each flies straight and bounces off the
// room's walls, floor and ceiling as it does in play (the balls' bounces off each other
// are left out: they cannot be foreseen far, and the plan is made again soon). The path
// is kept at evenly spaced samples; a bounce between two samples is kept too, so the path
// between them is exact.
class BallForecast {
 public:
  struct Ball {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
  };
  // The stretch of one ball's path from sample k to sample k + 1.
  struct Leg {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    // A bounce on the way, at `turn` after the fraction `turn_at` of the stretch (1: none).
    glm::vec3 turn{0.0f};
    float turn_at = 1.0f;
    float length = 0.0f;  // of the way from start to end
  };

  // Forecasts `balls` of `radius` over `samples` stretches of `interval` seconds each.
  void predict(std::span<const Ball> balls, float radius, const RoomBounds& room, int samples,
               float interval);

  int ball_count() const { return _ball_count; }
  int samples() const { return _samples; }
  float interval() const { return _interval; }
  const Leg& leg(int ball, int sample) const { return _legs[ball * _samples + sample]; }

  // One ball's next `seconds` of flight: where it is then and how fast it goes. With
  // `first_bounce`, the stretch's first bounce goes there (its `turn_at` a fraction of
  // `seconds`, 1 without a bounce).
  static Ball advance(Ball ball, float radius, const RoomBounds& room, float seconds,
                      Leg* first_bounce = nullptr);

 private:
  std::vector<Leg> _legs;
  int _ball_count = 0;
  int _samples = 0;
  float _interval = 0.0f;
};

}  // namespace game
