#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "game/input_bindings.hpp"
#include "game/services.hpp"
#include "support/files.hpp"

namespace test_support {

// A headless tree with the game's input map and services, saving into a fresh directory.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    tree.os().set_data_dir(data_dir.path());
    game::install_input_bindings(tree.input().map());
    services = std::make_unique<game::Services>(tree);
  }
  // A second start of the game on the same data directory.
  void restart_services() {
    services.reset();
    services = std::make_unique<game::Services>(tree);
  }

  game::GameState& state() { return services->game_state; }
  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) tree.frame(dt);
  }

  TempDir data_dir;
  engine::SceneTree tree;
  std::unique_ptr<game::Services> services;
};

}  // namespace test_support
