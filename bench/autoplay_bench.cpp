// The autoplayer's own cost per plan: the balls' forecast and the dodge planner's choice,
// with n balls at top speed anywhere in the Classic Medium room and the player in its
// middle. A plan is made every Autoplayer::DECISION_STEPS steps.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/actors/ball.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/autoplay/autoplayer.hpp"
#include "game/autoplay/ball_forecast.hpp"
#include "game/autoplay/dodge_planner.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace {

void BM_AutoplayPlan(benchmark::State& state) {
  const game::RoomPreset preset = game::RoomPresets::get_preset("Classic", "Medium");
  const game::RoomBounds room(preset.footprint, static_cast<float>(preset.height),
                              game::RoomBuilder::WALL_THICKNESS);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-9.0f, 9.0f);
  std::uniform_real_distribution<float> up(0.4f, 4.6f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<game::BallForecast::Ball> balls;
  for (int i = 0; i < state.range(0); ++i) {
    glm::vec3 v(unit(random), unit(random) * 0.3f, unit(random));
    balls.push_back({{across(random), up(random), across(random)},
                     glm::normalize(v) * static_cast<float>(game::Ball::SPEED * 3.0)});
  }
  game::BallForecast forecast;
  game::DodgePlanner planner;
  const game::DodgePlanner::Body body;
  const game::DodgePlanner::Goal goal;
  for (auto _ : state) {
    forecast.predict(balls, game::Ball::RADIUS, room, game::Autoplayer::FORECAST_SAMPLES,
                     game::Autoplayer::FORECAST_INTERVAL);
    benchmark::DoNotOptimize(planner.choose(body, forecast, room, goal));
  }
}
BENCHMARK(BM_AutoplayPlan)
    ->Arg(1)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
