#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "game/autoplay/ball_forecast.hpp"
#include "game/autoplay/dodge_planner.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace game {

class Arena;
class CameraRig;
class Services;

// Plays the arena's round as a player would, through the same input actions: it turns
// the view with the look stick and throws, then each moment holds the movement, sprint
// and duck actions and taps jump as the dodge planner says. It never moves the body
// itself. A child of the arena, placed before the player so its presses count in the
// same step.
class Autoplayer : public engine::Node {
 public:
  static constexpr const char* ARG = "--autoplay";
  // A plan holds for this many steps before the next is made.
  static constexpr int DECISION_STEPS = 2;
  static constexpr int FORECAST_SAMPLES = 12;
  static constexpr float FORECAST_INTERVAL = 0.075f;
  // The view is on target within this (radians), and held there this many steps.
  static constexpr float AIM_TOLERANCE = 0.01f;
  static constexpr int AIM_SETTLE_STEPS = 6;
  static constexpr double RESTART_DELAY = 2.5;
  // Running yet slower than this for this many steps: stuck.
  static constexpr float STUCK_SPEED = 0.5f;
  static constexpr int STUCK_STEPS = 20;

  explicit Autoplayer(std::string name = "Autoplayer");
  ~Autoplayer() override;

  // After a lost round, press "restart" (the arena reloads and the autoplayer with it).
  bool restart_after_loss = false;

  DodgePlanner& planner() { return _planner; }
  const DodgePlanner::Choice& choice() const { return _choice; }
  std::optional<glm::vec3> aim() const { return _aim; }

  // The (right, back) strengths of the movement actions that walk toward world direction
  // (x, z) with the camera turned by `camera_yaw`.
  static glm::vec2 movement_input(glm::vec2 direction, float camera_yaw);
  // The look stick's (right, down) tilt, each in -1..1, that turns the view's yaw and
  // pitch by the given radians in one step of `delta` for a rig turning at those speeds
  // (radians a second at full tilt; the pitch's negative when the player inverts it).
  static glm::vec2 look_input(float yaw_error, float pitch_error, float yaw_speed,
                              float pitch_speed, double delta);

 protected:
  void _ready() override;
  void _physics_process(double delta) override;
  void _exit_tree() override;

 private:
  void _aim_and_throw(CameraRig& rig, double delta);
  void _press_throw();
  void _dodge();
  void _hold(std::string_view action, float strength);
  // Sprint and duck as the player's options have them: held, or each press a switch
  // (then `on` is where the autoplayer's presses have left it).
  void _switch(std::string_view action, bool wanted, bool toggled, bool& on);
  void _release_all();
  RoomBounds _room_bounds() const;

  Arena* _arena = nullptr;
  Services* _services = nullptr;
  DodgePlanner _planner;
  BallForecast _forecast;
  std::vector<BallForecast::Ball> _balls;
  DodgePlanner::Choice _choice;
  int _steps_to_plan = 0;
  bool _jump_held = false;
  int _stuck_steps = 0;
  bool _sprint_on = false;
  bool _duck_on = false;
  std::optional<glm::vec3> _aim;
  int _aimed_steps = 0;
  double _lost_for = 0.0;
};

}  // namespace game
