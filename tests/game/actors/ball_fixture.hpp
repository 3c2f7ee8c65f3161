#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/ball.hpp"
#include "game/services.hpp"
#include "support/files.hpp"

// A tree with a physics world, the services with audible but silent sound effects (a
// recording backend and an in-memory effect listing), a running round and an empty arena.
class BallFixture : public ::testing::Test {
 protected:
  BallFixture() {
    tree.os().set_data_dir(data_dir.path());
    tree.os().set_headless(false);
    tree.os().set_clock([this] { return msec; });
    resources.set_listing("assets/audio/sfx", {"ball_hit/", "wall_hit/"});
    resources.set_listing("assets/audio/sfx/ball_hit", {"clack.wav"});
    resources.set_listing("assets/audio/sfx/wall_hit", {"thud.wav"});
    tree.provide<engine::Resources>(&resources);
    tree.provide<engine::AudioBackend>(&audio);
    services = std::make_unique<game::Services>(tree);
    state().reset();
    state().ramp_enabled = false;
    arena = static_cast<engine::Node3D*>(
        tree.set_current_scene(std::make_unique<engine::Node3D>("Arena"), "arena"));
  }
  ~BallFixture() override {
    services.reset();
    tree.provide<engine::Resources>(nullptr);
    tree.provide<engine::AudioBackend>(nullptr);
  }

  game::GameState& state() { return services->game_state; }

  game::Ball* add_ball(glm::vec3 at, glm::vec3 velocity = glm::vec3(0.0f)) {
    auto* ball = static_cast<game::Ball*>(arena->add_child(game::ball_scene()));
    ball->position = at;
    ball->travel_velocity = velocity;
    return ball;
  }
  template <class Body = engine::StaticBody3D>
  Body* add_box(glm::vec3 at, glm::vec3 size) {
    auto* body = arena->emplace_child<Body>();
    body->position = at;
    body->template emplace_child<engine::CollisionShape3D>(
        "Shape", std::make_shared<engine::BoxShape3D>(size));
    return body;
  }
  // The player's stand-in: a body in group "player" with an upright capsule "Hurtbox".
  engine::CharacterBody3D* add_player(glm::vec3 at, float radius = 0.4f, float height = 2.0f) {
    auto* player = arena->emplace_child<engine::CharacterBody3D>("Player");
    player->add_to_group("player");
    player->collision_layer = 2;
    player->position = at;
    player->emplace_child<engine::CollisionShape3D>(
        "Hurtbox", std::make_shared<engine::CapsuleShape3D>(radius, height));
    return player;
  }
  // One physics step (and one frame) with the clock moved on, so that sounds with a
  // cooldown are not held back.
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      msec += 17;
      tree.frame(1.0 / 60.0);
    }
  }
  size_t sounds(const std::string& category) const {
    return size_t(std::count_if(
        audio.oneshot_plays.begin(), audio.oneshot_plays.end(),
        [&](const std::string& p) { return p.find("/" + category + "/") != std::string::npos; }));
  }

  test_support::TempDir data_dir;
  engine::SceneTree tree;
  engine::Resources resources{"/no/such/assets"};
  engine::NullAudio audio;
  engine::PhysicsWorld world{tree};
  uint64_t msec = 100000;
  std::unique_ptr<game::Services> services;
  engine::Node3D* arena = nullptr;
};
