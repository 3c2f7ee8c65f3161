/*
 * Plays the game in fixed steps, back to back when headless and paced by real time in a window,
 * and can record or replay them. In a window, events pass through a queue to step(), which
 * delivers them and then advances the tree by one frame; a replay supplies its own events, and the
 * window's only steer the playback. The step count ties it together: it stamps events and
 * checkpoints, drives the game's clock and decides when to quit. Windowed and headless runs both
 * end in finish(), which saves the recording and settles the exit code.
 */
#include "engine/platform/app.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/input/overloaded.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

// Longer frames (a stall, a dragged window) count as this much game time.
constexpr double MAX_FRAME = 0.1;
constexpr const char* TITLE = "Dodge Room";

uint64_t fresh_seed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Folds a motion into the one before it when both are of the same pointer, finger or
// stick: the last position, the sum of the relative moves.
bool merge_motion(ExternalEvent& last, const ExternalEvent& next) {
  if (auto* a = std::get_if<InputEventMouseMotion>(&last)) {
    const auto* b = std::get_if<InputEventMouseMotion>(&next);
    // A move with other buttons held stays an event of its own, so the sum never mixes dragged and
    // undragged motion.
    if (!b || b->button_mask != a->button_mask) return false;
    a->position = b->position;
    a->relative += b->relative;
    return true;
  }
  if (auto* a = std::get_if<InputEventScreenDrag>(&last)) {
    const auto* b = std::get_if<InputEventScreenDrag>(&next);
    if (!b || b->index != a->index) return false;
    a->position = b->position;
    a->relative += b->relative;
    return true;
  }
  if (auto* a = std::get_if<InputEventJoypadMotion>(&last)) {
    const auto* b = std::get_if<InputEventJoypadMotion>(&next);
    if (!b || b->axis != a->axis || b->device != a->device) return false;
    a->value = b->value;
    return true;
  }
  return false;
}

}  // namespace

App::App(AppOptions options)
    : _options(std::move(options)),
      _ui(_tree, FontLibrary::default_font_dirs(Resources::find_root(_options.assets_dir))) {
#ifndef NDEBUG
  _options.gl_debug = true;
#endif
  if (!_options.headless)
    _window = Window::open(_options, TITLE,
                           _options.data_dir.empty() ? Os::default_data_dir("dodgeroom")
                                                     : _options.data_dir);
  if (_window) {
    Renderer::Settings settings = Renderer::Settings::for_current_driver();
    settings.gl_debug = _options.gl_debug;
    // The option is in percent, so 50 becomes 0.5; at zero or below the driver's own setting
    // stays.
    if (_options.render_scale > 0)
      settings.view_scale = static_cast<float>(_options.render_scale) / 100.0f;
    if (auto cache = Os::default_cache_dir("dodgeroom"); !cache.empty())
      settings.program_cache = cache / "shaders";
    _renderer = std::make_unique<Renderer>(settings);
    if (!_renderer->ok()) {
      std::fputs("dodgeroom: the renderer cannot start; running without a window\n", stderr);
      // The renderer goes before the window, as it draws with that window's context. With both
      // gone the run carries on as headless below.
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
  _seed = _options.seed ? *_options.seed : fresh_seed();
  _tree.os().seed(_seed);
  // The game's clock: whole milliseconds of the steps played, in a window as headless.
  _tree.os().set_clock([this] { return _steps * 1000 / STEPS_PER_SECOND; });
  // The small subtraction keeps rounding from adding a step: a product of 120.0000001 gives 120,
  // not 121. A quit_after of 0 still plays one step, because step() tests the limit after playing.
  if (_options.quit_after >= 0.0)
    _quit_at_step = static_cast<uint64_t>(std::ceil(_options.quit_after * STEPS_PER_SECOND - 1e-6));
  if (_window) {
    _tree.provide<Renderer>(_renderer.get());
    _ui.set_window_size(glm::vec2(_window->window_size()));
  }
  // Starts from the size the UI already has, so only a later change is queued as an event.
  _window_size = glm::ivec2(_ui.window_size());
}

App::~App() = default;

int App::run() {
  _quit_signals.emplace();
  if (_headless) return finish(run_headless());
  _last_frame_at = _last_swap_at = Clock::now();
  // Real time not yet played as steps; the first step comes before the first frame drawn.
  _unstepped = STEP;
  return run_main_loop(
      _options.max_fps, [this] { return windowed_frame(); },
      [this] { return finish(_tree.exit_code()); });
}

// A nonzero code from the game is kept over a failed save or a diverged replay, which only turn 0
// into 1. A signal overrides them all: signal 15 gives 143.
int App::finish(int code) {
  if (_options.frame_stats) {
    std::fprintf(stderr, "dodgeroom: %s, peak memory %.0f MB\n", _frame_stats.summary().c_str(),
                 Os::peak_memory_mb());
    if (_scene_changed)
      std::fprintf(stderr,
                   "dodgeroom: since the scene became %s: frames %zu, median %.1f ms, p99 %.1f "
                   "ms, longest %.1f ms\n",
                   _tree.current_scene_name().c_str(), _scene_frame_stats.count(),
                   _scene_frame_stats.median(), _scene_frame_stats.percentile(0.99),
                   _scene_frame_stats.percentile(1.0));
  }
  // A recording that cannot be written is said by its save.
  if ((_recording || _closed_recording) && !finish_recording().save(_recording_path) && code == 0)
    code = 1;
  if (_diverged_at && code == 0) code = 1;
  // Ended by a signal: the status a shell expects of it.
  if (const int signal = QuitSignals::received()) code = 128 + signal;
  _quit_signals.reset();
  return code;
}

// Events stay separate until the queue holds a full step's worth; from then on a motion is folded
// into the last event where the two match. Only the last one is tried, so a motion never moves
// across a click or key between them. What cannot be merged is still appended, so no event is
// dropped and the queue can grow past that size.
void App::queue_event(ExternalEvent event) {
  if (_queued.size() < Replay::MAX_EVENTS_PER_STEP || !merge_motion(_queued.back(), event))
    _queued.push_back(std::move(event));
}

void App::queue_window_size(glm::ivec2 size) {
  if (size == _window_size) return;
  _window_size = size;
  queue_event(WindowSize{size});
}

void App::start_recording(Replay header, std::filesystem::path path) {
  // Whatever the caller put in these two header fields is replaced by what this run really uses.
  header.seed = _seed;
  header.window_size = _window_size;
  _recording = std::move(header);
  _recording_path = std::move(path);
}

// Needs a recording, open or closed. It works on a copy, adding a checkpoint at the current step
// unless the last one is already there, so the end of the run can be compared too.
Replay App::finish_recording() {
  if (_closed_recording) return *_closed_recording;
  Replay replay = *_recording;
  if (_digest && (replay.checkpoints.empty() || replay.checkpoints.back().step != _steps))
    replay.checkpoints.push_back({_steps, _digest()});
  replay.end_step = _steps;
  return replay;
}

void App::start_playback(Replay replay) {
  _ui.set_window_size(glm::vec2(replay.window_size));
  _window_size = replay.window_size;
  _playback = std::move(replay);
  show_playback_title();
  // A replay with no steps left to play must end here, since step() looks at end_step only after
  // playing one.
  if (_playback->end_step == _steps) _tree.quit();
}

// Events come first, then the frame, then the count goes up, so an event stamped n is delivered
// after n whole steps. Recording and playback both rely on this order.
void App::step() {
  if (_playback) {
    const auto& events = _playback->events;
    // The events must be in step order: the cursor waits at the first one stamped with another
    // step and does not skip any.
    while (_next_event < events.size() && events[_next_event].step == _steps)
      deliver(events[_next_event++].event);
  } else {
    // The allowance is a running total, so what earlier steps took is subtracted: with 500 allowed
    // and 480 taken, at most 20 go now and the rest wait in the queue. It must not fall below
    // _events_taken, or the unsigned difference would wrap.
    const uint64_t allowed = Replay::event_allowance(_steps) - _events_taken;
    const size_t taken =
        std::min<size_t>(_queued.size(), std::min(allowed, Replay::MAX_EVENTS_PER_STEP));
    // Taken out of the queue before any delivery, so the loop below runs over a list of its own.
    std::vector<ExternalEvent> events(std::make_move_iterator(_queued.begin()),
                                      std::make_move_iterator(_queued.begin() + taken));
    _queued.erase(_queued.begin(), _queued.begin() + taken);
    _events_taken += taken;
    for (const ExternalEvent& event : events) {
      if (_recording) _recording->events.push_back({_steps, event});
      deliver(event);
    }
  }
  _tree.frame(STEP);
  ++_steps;
  if (_recording && _steps == Replay::MAX_STEPS) {
    std::fprintf(stderr,
                 "dodgeroom: the recording stops here, at its longest (%llu minutes); the game "
                 "plays on\n",
                 static_cast<unsigned long long>(Replay::MAX_STEPS / STEPS_PER_SECOND / 60));
    // Closed before the reset, because finish_recording() reads the open recording. Later calls
    // return this closed copy, and no more events or checkpoints are added.
    _closed_recording = finish_recording();
    _recording.reset();
  }
  // The last step of a replay is checked even off the interval, to meet the checkpoint
  // finish_recording() adds at the end.
  if (_steps % CHECKPOINT_STEPS == 0 || (_playback && _steps == _playback->end_step)) checkpoint();
  if ((_quit_at_step && _steps >= *_quit_at_step) || (_playback && _steps >= _playback->end_step) ||
      QuitSignals::received())
    _tree.quit();
}

void App::deliver(const ExternalEvent& event) {
  // The two named kinds win over the generic handler, which passes every other event on as input.
  std::visit(Overloaded{
                 [this](const FocusLost&) { _tree.focus_lost(); },
                 [this](const WindowSize& v) { _ui.set_window_size(glm::vec2(v.size)); },
                 [this](auto input) { _tree.input_event(input); },
             },
             event);
}

// Without a digest function nothing is recorded or compared. Once a replay has diverged the
// comparing stops, so the step reported is the first checkpoint that differed.
void App::checkpoint() {
  if (!_digest) return;
  const uint64_t digest = _digest();
  if (_recording) _recording->checkpoints.push_back({_steps, digest});
  if (!_playback || _diverged_at) return;
  const auto& checkpoints = _playback->checkpoints;
  // Passes over checkpoints from steps that were not checked here: at step 200, entries for 100
  // and 150 are skipped. If none is stamped 200, nothing is compared.
  while (_next_checkpoint < checkpoints.size() && checkpoints[_next_checkpoint].step < _steps)
    ++_next_checkpoint;
  if (_next_checkpoint < checkpoints.size() && checkpoints[_next_checkpoint].step == _steps &&
      checkpoints[_next_checkpoint].digest != digest) {
    _diverged_at = _steps;
    std::fprintf(stderr,
                 "dodgeroom: the replay went another way than its recording by step %llu\n",
                 static_cast<unsigned long long>(_steps));
  }
}

int App::run_headless() {
  while (!_tree.quit_requested()) step();
  return _tree.exit_code();
}

void App::pump_window() {
  std::vector<ExternalEvent> events;
  _window->pump_events(_tree, events);
  _tree.input().set_touch_screen_reported(Window::has_touch_screen());
  // In a replay neither the window's size nor its events are queued, so the UI keeps the recorded
  // size and the game sees only recorded input.
  if (_playback) {
    for (const ExternalEvent& event : events) control_playback(event);
    return;
  }
  queue_window_size(_window->window_size());
  for (ExternalEvent& event : events) queue_event(std::move(event));
}

void App::control_playback(const ExternalEvent& event) {
  const auto* key = std::get_if<InputEventKey>(&event);
  if (!key || !key->pressed || key->echo) return;
  switch (key->keycode) {
    case SDLK_SPACE:
    case SDLK_p:
      _playback_paused = !_playback_paused;
      show_playback_title();
      break;
    case SDLK_RIGHT:
      // Right counts only while paused; windowed_frame() plays the one step and clears the flag.
      _step_once = _playback_paused;
      break;
    case SDLK_ESCAPE:
      _tree.quit();
      break;
    default:
      break;
  }
}

void App::write_control_report() {
  std::string report = _ui.control_report();
  if (report == _last_control_report) return;
  // Written beside and renamed over, so a reader never sees half a report.
  std::filesystem::path temporary = _options.control_report;
  temporary += ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "w");
  const bool written = f && std::fwrite(report.data(), 1, report.size(), f) == report.size();
  if (f) std::fclose(f);
  std::error_code error;
  if (written) std::filesystem::rename(temporary, _options.control_report, error);
  if (!written || error) {
    std::fprintf(stderr, "dodgeroom: cannot write %s\n", _options.control_report.c_str());
    // Clearing the path ends the reports after one failure, so the message is not repeated on each
    // frame.
    _options.control_report.clear();
    return;
  }
  _last_control_report = std::move(report);
}

void App::show_playback_title() {
  if (!_window) return;
  _window->set_title(std::string(TITLE) +
                     (_playback_paused ? " - replay, paused (Space resumes, Right steps)"
                                       : " - replay (Space pauses, Esc ends)"));
}

// One turn of the windowed loop: gather input, play the steps that are due, draw, then swap and
// time the frame. Returns false once the game is to quit, without swapping the last picture.
bool App::windowed_frame() {
  const bool was_fullscreen = _window->fullscreen();
  pump_window();
  // Also while a replay stands paused.
  if (QuitSignals::received()) _tree.quit();
  // F11 switched the window itself: the game learns of it.
  if (_window->fullscreen() != was_fullscreen) _display.fullscreen = _window->fullscreen();
  const auto now = Clock::now();
  // A stall of 0.5 s adds only MAX_FRAME, 0.1 s, so the game slows down instead of working through
  // a long run of steps.
  _unstepped +=
      std::clamp(std::chrono::duration<double>(now - _last_frame_at).count(), 0.0, MAX_FRAME);
  _last_frame_at = now;
  // Time spent paused is thrown away, or resuming would play it in a rush.
  if (_playback_paused) _unstepped = 0.0;
  // What is left under one step carries over to the next frame. The tiny tolerance lets a step
  // through when repeated subtraction leaves the sum just short of it.
  for (; _unstepped >= STEP - 1e-9 && !_tree.quit_requested(); _unstepped -= STEP) step();
  if (_step_once && !_tree.quit_requested()) step();
  _step_once = false;
  // A replay never takes the watcher's pointer.
  _window->follow_mouse_mode(_playback ? MouseMode::VISIBLE : _tree.input().mouse_mode());
  // The window's own change was copied in before the steps, so a difference here comes from the
  // game.
  if (_display.fullscreen != _window->fullscreen()) {
    _window->set_fullscreen(_display.fullscreen);
    _display.fullscreen = _window->fullscreen();  // what the display allowed
  }
  _renderer->draw(_tree, _window->drawable_size(), glm::vec2(_window->window_size()));
  if (!_options.control_report.empty()) write_control_report();
  if (_tree.quit_requested()) {
    // Saved before any swap, after which the back buffer need not hold the picture any longer.
    if (!_options.screenshot.empty() &&
        !Renderer::save_png(_options.screenshot, _window->drawable_size()))
      std::fprintf(stderr, "dodgeroom: cannot write %s\n", _options.screenshot.c_str());
    return false;
  }
  _window->swap();
  // From one finished frame to the next (a frame cap's wait included): everything a player
  // waits for.
  const auto swapped = Clock::now();
  if (_frame_stats.count() == 0) _frame_stats.set_first_frame_at(Os::process_age_msec());
  const double frame_ms =
      std::chrono::duration<double, std::milli>(swapped - _last_swap_at).count();
  _frame_stats.add(frame_ms);
  // The name is compared as well, since a new scene may lie at the address of the old one. The
  // first scene finds _stats_scene null and does not count as a change, so finish() adds its
  // second line only after a later one.
  if (_tree.current_scene() != _stats_scene || _tree.current_scene_name() != _stats_scene_name) {
    _scene_changed = _stats_scene != nullptr;
    _stats_scene = _tree.current_scene();
    _stats_scene_name = _tree.current_scene_name();
    _scene_frame_stats = FrameStats();
  }
  _scene_frame_stats.add(frame_ms);
  _last_swap_at = swapped;
  return true;
}

}  // namespace engine
