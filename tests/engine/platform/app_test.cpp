// The App's steps: what a recorded game and its playback both rest on.
#include "engine/platform/app.hpp"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <vector>

namespace {

using engine::App;

engine::AppOptions headless() {
  engine::AppOptions options;
  options.headless = true;
  options.seed = 5;
  return options;
}

TEST(AppSteps, TheClockAndTheQuitTimeCountStepsNotWallTime) {
  engine::AppOptions options = headless();
  options.quit_after = 1.5;
  App app(options);
  EXPECT_EQ(app.tree().os().ticks_msec(), 0u);
  for (int i = 0; i < 89; ++i) app.step();
  EXPECT_EQ(app.tree().os().ticks_msec(), 1483u);
  EXPECT_FALSE(app.tree().quit_requested());
  app.step();
  EXPECT_EQ(app.tree().os().ticks_msec(), 1500u);
  EXPECT_TRUE(app.tree().quit_requested());
  // Each step is one physics step and one frame of the tree.
  EXPECT_EQ(app.tree().physics_frames(), 90u);
  EXPECT_EQ(app.tree().frames_drawn(), 90u);
}

TEST(AppSteps, QueuedEventsReachTheGameAtTheNextStepInOrder) {
  App app(headless());
  std::vector<std::pair<uint64_t, int>> seen;  // step, key
  int focus_losses = 0;
  app.tree().input_event_seen.connect([&](const engine::InputEvent& e) {
    if (auto* key = e.as<engine::InputEventKey>()) seen.emplace_back(app.steps(), key->keycode);
  });
  app.tree().focus_was_lost.connect([&] { ++focus_losses; });
  app.step();
  app.queue_event(engine::InputEventKey(SDLK_w, true));
  app.queue_event(engine::InputEventKey(SDLK_a, true));
  app.queue_event(engine::FocusLost{});
  app.queue_window_size({800, 450});
  EXPECT_TRUE(seen.empty());
  app.step();
  EXPECT_EQ(seen, (std::vector<std::pair<uint64_t, int>>{{1, SDLK_w}, {1, SDLK_a}}));
  EXPECT_EQ(focus_losses, 1);
  EXPECT_EQ(app.ui().window_size(), glm::vec2(800, 450));
  app.step();
  EXPECT_EQ(seen.size(), 2u);
}

TEST(AppSteps, AFloodOfEventsAfterAStallReachesTheGameWithinWhatARecordingHolds) {
  App app(headless());
  app.start_recording({}, {});
  std::vector<std::pair<uint64_t, size_t>> per_step;  // step, events in it
  glm::vec2 moved{0.0f};
  int keys = 0;
  app.tree().input_event_seen.connect([&](const engine::InputEvent& e) {
    if (per_step.empty() || per_step.back().first != app.steps()) per_step.emplace_back(app.steps(), 0);
    ++per_step.back().second;
    if (auto* m = e.as<engine::InputEventMouseMotion>()) moved += m->relative;
    if (e.as<engine::InputEventKey>()) ++keys;
  });
  // Ten seconds of a fast mouse and a held key's repeats, all arriving at once.
  for (int i = 0; i < 10000; ++i) {
    app.queue_event(engine::InputEventMouseMotion({float(i % 1280), 5.0f}, {1.0f, -0.5f}));
    if (i % 50 == 0) app.queue_event(engine::InputEventKey(SDLK_w, true, i > 0));
  }
  for (int i = 0; i < 120; ++i) app.step();
  // Nothing but the count of motions is lost: every move and every key arrives.
  EXPECT_EQ(moved, glm::vec2(10000.0f, -5000.0f));
  EXPECT_EQ(keys, 200);
  for (const auto& [step, count] : per_step) EXPECT_LE(count, engine::Replay::MAX_EVENTS_PER_STEP);
  const std::string bytes = app.finish_recording().encode();
  const auto read = engine::Replay::decode(bytes);
  ASSERT_TRUE(std::holds_alternative<engine::Replay>(read)) << std::get<std::string>(read);
}

TEST(AppSteps, ARecordingPlaysBackItsEventsAtTheirStepsAndNoticesAnotherCourse) {
  engine::Replay recorded;
  uint64_t counter = 0;  // the "state": how many key events the game has seen
  {
    App app(headless());
    app.tree().input_event_seen.connect([&](const engine::InputEvent&) { ++counter; });
    app.set_state_digest([&] { return counter; });
    app.start_recording({}, {});
    for (int step = 0; step < 100; ++step) {
      if (step % 7 == 0) app.queue_event(engine::InputEventKey(SDLK_SPACE, step % 14 == 0));
      app.step();
    }
    recorded = app.finish_recording();
  }
  EXPECT_EQ(recorded.seed, 5u);
  EXPECT_EQ(recorded.end_step, 100u);
  EXPECT_EQ(recorded.events.size(), 15u);
  ASSERT_EQ(recorded.checkpoints.size(), 4u);  // steps 30, 60, 90 and the end
  EXPECT_EQ(recorded.checkpoints.back().digest, 15u);

  auto play = [&](engine::Replay replay, std::optional<uint64_t>& diverged) {
    App app(headless());
    counter = 0;
    app.tree().input_event_seen.connect([&](const engine::InputEvent&) { ++counter; });
    app.set_state_digest([&] { return counter; });
    app.start_playback(std::move(replay));
    // The window's events are not the game's while it plays back.
    app.queue_event(engine::InputEventKey(SDLK_w, true));
    while (!app.tree().quit_requested()) app.step();
    diverged = app.diverged_at();
    return app.steps();
  };
  std::optional<uint64_t> diverged;
  EXPECT_EQ(play(recorded, diverged), 100u);
  EXPECT_EQ(counter, 15u);
  EXPECT_EQ(diverged, std::nullopt);

  engine::Replay dropped = recorded;
  dropped.events.erase(dropped.events.begin() + 5);  // the event of step 35
  play(dropped, diverged);
  EXPECT_EQ(diverged, 60u);
}

}  // namespace
