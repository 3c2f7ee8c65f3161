#include "engine/platform/app.hpp"

#include "engine/resources/resources.hpp"

namespace engine {

App::App(AppOptions options)
    : _options(std::move(options)),
      _ui(_tree, FontLibrary::default_font_dirs(Resources::find_root(_options))) {
  _headless = true;
  _tree.os().set_args(_options.args);
  _tree.os().set_headless(_headless);
  if (_options.seed) _tree.os().seed(*_options.seed);
  // The simulated clock: whole milliseconds of game time.
  _tree.os().set_clock([this] { return static_cast<uint64_t>(_game_time * 1000.0); });
}

App::~App() = default;

int App::run() { return run_headless(); }

int App::run_headless() {
  constexpr double FRAME = 1.0 / 60.0;
  while (!_tree.quit_requested()) {
    _tree.frame(FRAME);
    _game_time += FRAME;
    if (_options.quit_after >= 0.0 && _game_time + 1e-9 >= _options.quit_after) _tree.quit();
  }
  return _tree.exit_code();
}

}  // namespace engine
