#pragma once
#include <memory>

#include "engine/core/frame_stats.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

class Window;
class Renderer;

// The program's frame loop around one scene tree: with a window, real frame times and a
// drawn frame each time; with --headless, or where no display opens, fixed 1/60 s frames
// on a simulated clock as fast as the CPU allows.
class App {
 public:
  explicit App(AppOptions options);
  ~App();

  SceneTree& tree() { return _tree; }
  // The user interface of the tree; the window draws it over the 3D view each frame.
  UiSystem& ui() { return _ui; }
  const AppOptions& options() const { return _options; }
  bool headless() const { return _headless; }
  // Null when headless.
  Window* window() const { return _window.get(); }
  Renderer* renderer() const { return _renderer.get(); }
  // The times of the frames drawn so far; the tree finds them too.
  FrameStats& frame_stats() { return _frame_stats; }

  // Runs frames until the tree asks to quit or the game time is up; the exit code.
  int run();

 private:
  int run_headless();
  int run_windowed();
  void count_game_time(double delta);

  AppOptions _options;
  // The window outlives the tree's nodes (their GL objects go first) and the renderer.
  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  SceneTree _tree;
  UiSystem _ui;
  FrameStats _frame_stats;
  DisplayState _display;
  bool _headless = true;
  double _game_time = 0.0;
};

}  // namespace engine
