#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_stats.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/platform/external_event.hpp"
#include "engine/platform/quit_signals.hpp"
#include "engine/platform/replay.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

class Window;
class Renderer;

// The program's loop around one scene tree. The game advances in fixed steps of 1/60 s:
// each step hands the tree the external events that arrived before it, then runs one
// frame of the tree (one physics step, one per-frame update). So the same seed and the
// same events at the same steps give the same game, whatever the frame rate. With a
// window, each drawn frame is preceded by as many steps as the real time since the last
// one holds; with --headless, or where no display opens, steps run as fast as the CPU
// allows. The game's clock counts steps, not wall time.
//
// It also records a game (every step's events) and plays one back in place of the
// window's events, checking the game's state against the recording along the way.
class App {
 public:
  static constexpr int STEPS_PER_SECOND = 60;
  static constexpr double STEP = 1.0 / STEPS_PER_SECOND;
  // How often a recording stores, and a replay compares, the digest of the game's state.
  static constexpr uint64_t CHECKPOINT_STEPS = 30;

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

  // Runs until the tree asks to quit, the game time is up, a replay ends or SIGINT or
  // SIGTERM arrives; the exit code (1 when a replay went another way than its recording,
  // 128 and the signal's number after a signal). Saves a recording at the end.
  int run();

  // The seed of the shared random generator: --seed, or one drawn at start.
  uint64_t seed() const { return _seed; }
  // One step of the game.
  void step();
  uint64_t steps() const { return _steps; }
  // An event that reaches the game at the next step (the window's, or a test's).
  // Each step takes the events within what a recording may hold (Replay's bounds); while
  // more wait than one step takes (after a stall), motions of the same pointer, finger or
  // stick are merged into one, so nothing but their count is lost.
  void queue_event(ExternalEvent event);
  // A new window size reaches the game at the next step, when it differs from the last.
  void queue_window_size(glm::ivec2 size);

  // From now on every step's events go into the replay given (whose header the caller has
  // filled in); run() saves it to path at the end.
  void start_recording(Replay header, std::filesystem::path path);
  // The recording so far, closed at the current step (its last digest taken).
  Replay finish_recording();
  // From now on the replay's events stand in for the window's; the game ends where the
  // recording did. In a window, Space or P pauses and resumes it, the right arrow steps
  // once while it is paused, Escape ends it.
  void start_playback(Replay replay);
  // What a recording stores and a replay compares every CHECKPOINT_STEPS steps.
  void set_state_digest(std::function<uint64_t()> digest) { _digest = std::move(digest); }
  // The first step whose state differed from the recording's; none while they agree.
  std::optional<uint64_t> diverged_at() const { return _diverged_at; }

 private:
  using Clock = std::chrono::steady_clock;

  int run_headless();
  // One frame in a window: its events, the steps its time holds, the picture. False once the
  // game ends.
  bool windowed_frame();
  // What follows the last step: the frame stats printed, the recording saved; the exit code.
  int finish(int code);
  void pump_window();
  void control_playback(const ExternalEvent& event);
  void deliver(const ExternalEvent& event);
  void checkpoint();
  void show_playback_title();
  // --control-report: the file rewritten whenever what is on screen moves.
  void write_control_report();

  AppOptions _options;
  // The window outlives the tree's nodes (their GL objects go first) and the renderer.
  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  SceneTree _tree;
  UiSystem _ui;
  FrameStats _frame_stats;
  // The frames since the scene last changed, from the frame that changed it on, and what
  // the scene was then: the way into a round, on its own.
  FrameStats _scene_frame_stats;
  const Node* _stats_scene = nullptr;
  std::string _stats_scene_name;
  bool _scene_changed = false;
  DisplayState _display;
  bool _headless = true;
  uint64_t _seed = 0;
  uint64_t _steps = 0;
  std::optional<uint64_t> _quit_at_step;
  std::vector<ExternalEvent> _queued;
  uint64_t _events_taken = 0;
  glm::ivec2 _window_size{0, 0};
  std::function<uint64_t()> _digest;
  std::string _last_control_report;

  std::optional<Replay> _recording;
  std::filesystem::path _recording_path;
  // While run() runs.
  std::optional<QuitSignals> _quit_signals;
  // A recording that reached Replay::MAX_STEPS, kept until it is saved at the end.
  std::optional<Replay> _closed_recording;
  std::optional<Replay> _playback;
  size_t _next_event = 0;
  size_t _next_checkpoint = 0;
  std::optional<uint64_t> _diverged_at;
  bool _playback_paused = false;
  Clock::time_point _last_frame_at;
  Clock::time_point _last_swap_at;
  double _unstepped = 0.0;
  bool _step_once = false;
};

}  // namespace engine
