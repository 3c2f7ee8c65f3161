#include "engine/platform/app.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/platform/window.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

// Longer frames (a stall, a dragged window) count as this much game time.
constexpr double MAX_FRAME = 0.1;

}  // namespace

App::App(AppOptions options)
    : _options(std::move(options)),
      _ui(_tree, FontLibrary::default_font_dirs(Resources::find_root(_options))) {
  if (!_options.headless) _window = Window::open(_options, "Dodge Room");
  if (_window) {
    Renderer::Settings settings = Renderer::Settings::for_current_driver();
    if (auto cache = Os::default_cache_dir("dodgeroom"); !cache.empty())
      settings.program_cache = cache / "shaders";
    _renderer = std::make_unique<Renderer>(settings);
    if (!_renderer->ok()) {
      std::fputs("dodgeroom: the renderer cannot start; running without a window\n", stderr);
      _renderer.reset();
      _window.reset();
    }
  }
  _headless = !_window;
  if (_headless && !_options.screenshot.empty())
    std::fprintf(stderr, "dodgeroom: no window, so no screenshot is saved to %s\n",
                 _options.screenshot.c_str());
  _tree.provide<FrameStats>(&_frame_stats);
  if (_window) {
    _display.fullscreen = _window->fullscreen();
    _tree.provide<DisplayState>(&_display);
  }
  _tree.os().set_args(_options.user_args);
  _tree.os().set_headless(_headless);
  if (_options.seed) _tree.os().seed(*_options.seed);
  if (_headless) {
    // The simulated clock: whole milliseconds of game time.
    _tree.os().set_clock([this] { return static_cast<uint64_t>(_game_time * 1000.0); });
  } else {
    const auto start = std::chrono::steady_clock::now();
    _tree.os().set_clock([start] {
      return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
    });
    _tree.provide<Renderer>(_renderer.get());
  }
}

App::~App() = default;

int App::run() {
  const int code = _headless ? run_headless() : run_windowed();
  if (_options.frame_stats)
    std::fprintf(stderr, "dodgeroom: %s, peak memory %.0f MB\n", _frame_stats.summary().c_str(),
                 Os::peak_memory_mb());
  return code;
}

void App::count_game_time(double delta) {
  _game_time += delta;
  if (_options.quit_after >= 0.0 && _game_time + 1e-9 >= _options.quit_after) _tree.quit();
}

int App::run_headless() {
  constexpr double FRAME = 1.0 / 60.0;
  while (!_tree.quit_requested()) {
    _tree.frame(FRAME);
    count_game_time(FRAME);
  }
  return _tree.exit_code();
}

int App::run_windowed() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto last_swap = last;
  while (true) {
    _ui.set_window_size(glm::vec2(_window->window_size()));
    const bool was_fullscreen = _window->fullscreen();
    _window->pump_events(_tree);
    // F11 switched the window itself: the game learns of it.
    if (_window->fullscreen() != was_fullscreen) _display.fullscreen = _window->fullscreen();
    const auto now = Clock::now();
    const double delta =
        std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, MAX_FRAME);
    last = now;
    if (!_tree.quit_requested()) {
      _tree.frame(delta);
      count_game_time(delta);
    }
    _window->follow_mouse_mode(_tree.input().mouse_mode());
    if (_display.fullscreen != _window->fullscreen()) {
      _window->set_fullscreen(_display.fullscreen);
      _display.fullscreen = _window->fullscreen();  // what the display allowed
    }
    _renderer->draw(_tree, _window->drawable_size(), glm::vec2(_window->window_size()));
    if (_tree.quit_requested()) {
      if (!_options.screenshot.empty() &&
          !Renderer::save_png(_options.screenshot, _window->drawable_size()))
        std::fprintf(stderr, "dodgeroom: cannot write %s\n", _options.screenshot.c_str());
      break;
    }
    _window->swap();
    // From one finished frame to the next: everything a player waits for.
    const auto swapped = Clock::now();
    if (_frame_stats.count() == 0) _frame_stats.set_first_frame_at(Os::process_age_msec());
    _frame_stats.add(std::chrono::duration<double, std::milli>(swapped - last_swap).count());
    last_swap = swapped;
  }
  return _tree.exit_code();
}

}  // namespace engine
