#pragma once
// A round in a walled room full of balls flying at the top speed, in random directions
// from random places: the scene of the ball soak test and the physics benchmarks.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/actors/ball.hpp"
#include "game/arena/room_presets.hpp"
#include "game/services.hpp"
#include "tests/support/files.hpp"
#include "tests/support/walled_room.hpp"

namespace testing_support {

struct RoomChoice {
  const char* shape;
  const char* size;
};
// Every shape at its smallest and its largest.
inline constexpr RoomChoice SOAK_ROOMS[] = {{"Classic", "Small"},  {"Classic", "Huge"},
                                            {"Corridor", "Small"}, {"Corridor", "Huge"},
                                            {"Octagon", "Small"},  {"Octagon", "Huge"}};
constexpr int SOAK_BALLS = 300;
constexpr int SOAK_STEPS = 10 * 60 * 60;

// The Classic Medium room holds DENSE_BALLS balls; dense_classic(n) is the Classic room
// widened (its height kept) so that n balls fill it as densely.
constexpr int DENSE_BALLS = 1000;
inline game::RoomPreset dense_classic(int ball_count) {
  game::RoomPreset room = game::RoomPresets::get_preset("Classic", "Medium");
  const float widen = std::sqrt(float(ball_count) / DENSE_BALLS);
  for (glm::vec2& v : room.footprint) v *= widen;
  return room;
}

struct BallArena {
  BallArena(const char* shape, const char* size, int ball_count, unsigned seed = 20261230)
      : BallArena(game::RoomPresets::get_preset(shape, size), ball_count, seed) {}
  BallArena(const game::RoomPreset& preset, int ball_count, unsigned seed = 20261230) {
    tree.os().set_data_dir(data_dir.path());
    services = std::make_unique<game::Services>(tree);
    game::GameState& state = services->game_state;
    state.reset();
    state.ramp_enabled = false;
    state.speed_multiplier = game::GameState::MAX_SPEED_MULTIPLIER;

    room = WalledRoom{preset.footprint, float(preset.height)};
    arena = tree.set_current_scene(std::make_unique<engine::Node3D>("Arena"), "arena");
    room.build(*arena);

    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& v : room.footprint) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    for (int i = 0; i < ball_count; ++i) {
      auto* ball = static_cast<game::Ball*>(arena->add_child(game::ball_scene()));
      glm::vec3 at;
      do {
        at = {lo.x + (hi.x - lo.x) * unit(rng), room.height * unit(rng),
              lo.y + (hi.y - lo.y) * unit(rng)};
      } while (room.clearance(at) < game::Ball::RADIUS + 0.01f);
      ball->position = at;
      glm::vec3 direction;
      do {
        direction = glm::vec3(unit(rng), unit(rng), unit(rng)) * 2.0f - 1.0f;
      } while (glm::length(direction) < 0.1f || glm::length(direction) > 1.0f);
      ball->launch(direction);
      balls.push_back(ball);
    }
  }
  ~BallArena() { services.reset(); }

  void step() { tree.frame(1.0 / 60.0); }
  static float top_speed() {
    return float(game::Ball::SPEED * game::GameState::MAX_SPEED_MULTIPLIER);
  }

  test_support::TempDir data_dir;
  engine::SceneTree tree;
  engine::PhysicsWorld world{tree};
  std::unique_ptr<game::Services> services;
  WalledRoom room;
  engine::Node* arena = nullptr;
  std::vector<game::Ball*> balls;
};

}  // namespace testing_support
