#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/actors/ball.hpp"
#include "game/arena/arena.hpp"
#include "game/input_bindings.hpp"
#include "game/scenes/arena_enclosed.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"
#include "support/files.hpp"

// A headless tree with physics, a UI, the game's input map and services whose voice and effects
// play into a recording backend, and the arena scene registered under its own name.
class ArenaFixture : public ::testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 60.0;

  ArenaFixture() {
    tree.os().set_data_dir(data_dir.path());
    // Not headless, so voice and effects are on; they play into the recording backend.
    tree.os().set_headless(false);
    tree.os().seed(5);
    tree.provide<engine::AudioBackend>(&audio);
    game::install_input_bindings(tree.input().map());
    game::ScreenStyle::lay_out_for_design(ui);
    services = std::make_unique<game::Services>(tree);
    tree.register_scene(game::ARENA_SCENE_NAME,
                        [this](engine::SceneTree&) { return game::make_arena(tree, options); });
  }
  ~ArenaFixture() override {
    tree.set_current_scene(nullptr);
    services.reset();
  }

  // Enters the arena scene at once: its start-up has run when this returns.
  game::Arena* open(game::ArenaSceneOptions scene_options = {}) {
    options = scene_options;
    return arena_now(
        tree.set_current_scene(game::make_arena(tree, options), game::ARENA_SCENE_NAME));
  }
  game::Arena* arena_now(engine::Node* scene = nullptr) {
    return dynamic_cast<game::Arena*>(scene ? scene : tree.current_scene());
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) tree.frame(FRAME);
  }
  void press_key(engine::KeyCode key, bool echo = false) {
    engine::InputEventKey down(key, true, echo);
    tree.input_event(down);
    engine::InputEventKey up(key, false);
    tree.input_event(up);
  }
  void click(engine::MouseButton button = engine::MouseButton::LEFT, glm::vec2 at = {640, 360}) {
    engine::InputEventMouseButton down(button, true, at);
    tree.input_event(down);
    engine::InputEventMouseButton up(button, false, at);
    tree.input_event(up);
  }
  // A difficulty step as GameState makes it: the new target first, then the event.
  void step_to(int target, double speed = 1.25) {
    state().target_ball_count = target;
    state().speed_multiplier = speed;
    state().difficulty_increased.emit(speed, target);
  }

  std::vector<game::Ball*> balls() {
    std::vector<game::Ball*> out;
    for (engine::Node* n : tree.get_nodes_in_group("balls"))
      if (!n->is_queued_for_deletion()) out.push_back(static_cast<game::Ball*>(n));
    return out;
  }
  // How many voice lines (player clips) and effects (one-shots) of a category started.
  static int count_plays(const std::vector<std::string>& plays, const std::string& category) {
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const std::string& p) {
      return p.find("/" + category + "/") != std::string::npos;
    }));
  }
  int voice_plays(const std::string& category) { return count_plays(audio.plays, category); }
  int effect_plays(const std::string& category) {
    return count_plays(audio.oneshot_plays, category);
  }

  game::GameState& state() { return services->game_state; }

  test_support::TempDir data_dir;
  engine::NullAudio audio;
  engine::SceneTree tree;
  engine::PhysicsWorld physics{tree};
  engine::UiSystem ui{tree};
  std::unique_ptr<game::Services> services;
  game::ArenaSceneOptions options;
};
