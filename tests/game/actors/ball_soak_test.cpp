// Many fast balls in every room for ten minutes of game time: none may leave the room,
// lose speed or turn to NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/actors/ball.hpp"
#include "game/arena/room_presets.hpp"
#include "game/services.hpp"
#include "support/files.hpp"
#include "support/walled_room.hpp"

namespace {

constexpr int BALLS = 300;
constexpr int STEPS = 10 * 60 * 60;
// Contacts stop a hair short or a hair deep; anything beyond this is a ball in a wall.
constexpr float DEPTH_TOLERANCE = 0.02f;

struct Room {
  const char* shape;
  const char* size;
};

class BallSoak : public ::testing::TestWithParam<Room> {};

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_P(BallSoak, FastBallsStayInsideKeepTheirSpeedAndNeverTurnToNaN) {
  test_support::TempDir data_dir;
  engine::SceneTree tree;
  tree.os().set_data_dir(data_dir.path);
  engine::PhysicsWorld world(tree);
  game::Services services(tree);
  services.game_state.reset();
  services.game_state.ramp_enabled = false;
  services.game_state.speed_multiplier = game::GameState::MAX_SPEED_MULTIPLIER;
  const float top_speed = float(game::Ball::SPEED * game::GameState::MAX_SPEED_MULTIPLIER);

  const game::RoomPreset preset = game::RoomPresets::get_preset(GetParam().shape, GetParam().size);
  testing_support::WalledRoom room{preset.footprint, float(preset.height)};
  auto* arena = tree.set_current_scene(std::make_unique<engine::Node3D>("Arena"), "arena");
  room.build(*arena);

  std::mt19937 rng(20261230);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec2& v : room.footprint) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const float r = game::Ball::RADIUS;
  std::vector<game::Ball*> balls;
  for (int i = 0; i < BALLS; ++i) {
    auto* ball = static_cast<game::Ball*>(arena->add_child(game::ball_scene()));
    glm::vec3 at;
    do {
      at = {lo.x + (hi.x - lo.x) * (unit(rng) * 0.5f + 0.5f),
            room.height * (unit(rng) * 0.5f + 0.5f),
            lo.y + (hi.y - lo.y) * (unit(rng) * 0.5f + 0.5f)};
    } while (room.clearance(at) < r + 0.01f);
    ball->position = at;
    glm::vec3 direction;
    do {
      direction = {unit(rng), unit(rng), unit(rng)};
    } while (glm::length(direction) < 0.1f || glm::length(direction) > 1.0f);
    ball->launch(direction);
    balls.push_back(ball);
  }

  float least_clearance = INFINITY;
  for (int s = 0; s < STEPS; ++s) {
    tree.frame(1.0 / 60.0);
    for (size_t i = 0; i < balls.size(); ++i) {
      const glm::vec3 at = balls[i]->global_position();
      const glm::vec3 v = balls[i]->travel_velocity;
      ASSERT_TRUE(finite(at) && finite(v)) << "ball " << i << " at step " << s;
      const float clearance = room.clearance(at);
      least_clearance = std::min(least_clearance, clearance);
      ASSERT_GE(clearance, r - DEPTH_TOLERANCE) << "ball " << i << " at step " << s << " is at ("
                                                << at.x << ", " << at.y << ", " << at.z << ")";
      ASSERT_NEAR(glm::length(v), top_speed, top_speed * 1e-3f) << "ball " << i << " at step " << s;
    }
  }
  EXPECT_FALSE(services.game_state.is_round_over());
  RecordProperty("least_clearance", std::to_string(least_clearance));
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, BallSoak,
                         ::testing::Values(Room{"Classic", "Small"}, Room{"Classic", "Huge"},
                                           Room{"Corridor", "Small"}, Room{"Corridor", "Huge"},
                                           Room{"Octagon", "Small"}, Room{"Octagon", "Huge"}),
                         [](const auto& info) {
                           return std::string(info.param.shape) + info.param.size;
                         });

}  // namespace
