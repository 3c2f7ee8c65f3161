#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/shape_3d.hpp"
#include "engine/physics/static_body_3d.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/actors/player.hpp"
#include "game/input_bindings.hpp"
#include "game/services.hpp"

// A tree with physics, the user interface, the game's services and input map, a wide
// floor whose top is at y = 0, and a player standing on it at the origin.
struct PlayerWorld {
  static constexpr double FRAME = 1.0 / 60.0;

  explicit PlayerWorld(bool with_camera_rig = true) {
    std::filesystem::create_directories(data_dir);
    tree.os().set_data_dir(data_dir);
    game::install_input_bindings(tree.input().map());
    services = std::make_unique<game::Services>(tree);
    scene = tree.set_current_scene(std::make_unique<engine::Node3D>("Arena"));
    auto* floor = scene->emplace_child<engine::StaticBody3D>("Floor");
    floor->position.y = -0.5f;
    floor->emplace_child<engine::CollisionShape3D>(
        "Shape", std::make_shared<engine::BoxShape3D>(glm::vec3(40.0f, 1.0f, 40.0f)));
    player = scene->emplace_child<game::Player>(with_camera_rig);
    player->position = {0.0f, 1.0f, 0.0f};
  }
  ~PlayerWorld() {
    tree.set_current_scene(nullptr);
    services.reset();
    std::filesystem::remove_all(data_dir);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) tree.frame(FRAME);
  }
  // Holds an action down for a number of frames, then lets it go.
  void hold(const char* action, int count) {
    tree.input().action_press(action);
    frames(count);
    tree.input().action_release(action);
  }
  // Frames until the player stands on the floor again; how many it took.
  int until_landed() {
    int count = 0;
    while (!player->is_on_floor() && count < 300) {
      frames(1);
      ++count;
    }
    return count;
  }
  game::GameState& state() { return services->game_state; }
  void send(engine::InputEvent&& event) { tree.input_event(event); }
  void tap(int finger, glm::vec2 at) {
    send(engine::InputEventScreenTouch(finger, true, at));
    send(engine::InputEventScreenTouch(finger, false, at));
  }

  std::filesystem::path data_dir =
      std::filesystem::temp_directory_path() /
      ("player_world_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  engine::SceneTree tree;
  engine::PhysicsWorld physics{tree};
  engine::UiSystem ui{tree};
  std::unique_ptr<game::Services> services;
  engine::Node* scene = nullptr;
  game::Player* player = nullptr;
};
