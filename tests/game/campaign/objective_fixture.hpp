#pragma once
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "game/campaign/level_objective.hpp"
#include "support/game_fixture.hpp"

// An objective adopted by a bare scene, with a count of its clears.
class ObjectiveFixture : public test_support::GameFixture {
 protected:
  template <class T>
  T* adopt(double target) {
    engine::Node* scene = tree.set_current_scene(std::make_unique<engine::Node>("Scene"));
    T* objective = scene->emplace_child<T>(target);
    objective->cleared.connect(*scene, [this] { ++clears; });
    return objective;
  }
  const std::string& status() { return state().level_objective_status_text; }

  int clears = 0;
};
