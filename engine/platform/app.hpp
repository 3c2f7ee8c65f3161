#pragma once
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// The program's frame loop around one scene tree.
class App {
 public:
  explicit App(AppOptions options);
  ~App();

  SceneTree& tree() { return _tree; }
  // The user interface of the tree; the window draws it over the 3D view each frame.
  UiSystem& ui() { return _ui; }
  const AppOptions& options() const { return _options; }
  bool headless() const { return _headless; }

  // Runs frames until the tree asks to quit or the game time is up; the exit code.
  int run();

 private:
  int run_headless();

  AppOptions _options;
  SceneTree _tree;
  UiSystem _ui;
  bool _headless = true;
  double _game_time = 0.0;
};

}  // namespace engine
