/*
 * Opens an SDL window with an OpenGL context and passes what SDL reports on to the game. open()
 * returns null when there is no display or no context, after giving back what it had started, so
 * that the caller can go on without a window. pump_events() empties SDL's queue through take(),
 * which deals with quitting, focus, controllers and the F3 and F11 keys itself and sends other
 * events through SdlInput into the caller's list.
 */
#include "engine/platform/window.hpp"

#include <cstdio>

#include <epoxy/gl.h>

#include "engine/core/frame_stats.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/platform/display_state.hpp"
#include "engine/platform/gamepad_mappings.hpp"
#include "engine/render/gl_version.hpp"

namespace engine {

std::unique_ptr<Window> Window::open(const AppOptions& options, const char* title,
                                     const std::filesystem::path& data_dir) {
  // Keeps SDL from setting its own handlers for SIGINT and SIGTERM, which QuitSignals handles. It
  // has to come before SDL starts.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The click that brings the window to the front also reaches the game as a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Before the controllers start, so that those plugged in already are mapped.
  GamepadMappings::load_all(data_dir);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "dodgeroom: no display (%s); running without a window\n", SDL_GetError());
    return nullptr;
  }
  // These attributes count only for a window and context made after them, so all of them are set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      GL_ES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A debug context, so the driver reports all it finds.
  if (options.gl_debug) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
  // A software rasteriser draws the 3D view straight into the window, depth-tested there.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.window_size.x, options.window_size.y, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "dodgeroom: no OpenGL 3.3 window (%s); running without a window\n",
                 SDL_GetError());
    // The window may have opened and only the context failed; it has to go before the video
    // subsystem does.
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return std::unique_ptr<Window>(new Window(window, context));
}

Window::Window(SDL_Window* window, SDL_GLContext context) : _window(window), _context(context) {}

Window::~Window() {
  // Controllers and context are released before the window, and the window before the subsystems
  // they all depend on.
  for (auto& [_, pad] : _controllers) SDL_GameControllerClose(pad);
  SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// In pixels, which on a high-density display can be more than window_size() gives for the same
// window.
glm::ivec2 Window::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

void Window::swap() { SDL_GL_SwapWindow(_window); }

void Window::follow_mouse_mode(MouseMode mode) {
  const bool want = mode == MouseMode::CAPTURED;
  if (want == _captured) return;
  // _captured changes only if SDL agreed, so a refused switch is tried again at the next call.
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0) _captured = want;
}

void Window::pump_events(SceneTree& tree, std::vector<ExternalEvent>& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) take(tree, event, events);
  _first_events_taken = true;
}

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

void Window::take(SceneTree& tree, const SDL_Event& e, std::vector<ExternalEvent>& events) {
  switch (e.type) {
    case SDL_QUIT:
      tree.quit();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        _input.reset_touches();
        events.push_back(FocusLost{});
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      _input.reset_touches();
      events.push_back(FocusLost{});
      return;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // An ADDED event names the controller by device index, a REMOVED one by instance id. The
        // map is keyed by instance id so that the removal finds it.
        _controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        // SDL also announces the controllers that were there at the start. Those arriving in the
        // first pump_events() are opened, but not listed as plugged in.
        if (auto* display = tree.find<DisplayState>(); display && _first_events_taken) {
          const char* name = SDL_GameControllerName(pad);
          // SDL gives null for a controller without a known name, and a string cannot be made from
          // that.
          display->controllers_plugged_in.emplace_back(name ? name : "");
        }
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = _controllers.find(e.cdevice.which); it != _controllers.end()) {
        SDL_GameControllerClose(it->second);
        _controllers.erase(it);
      }
      return;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11) {
        // Repeats are swallowed without effect, so holding the key switches once. Only the key's
        // press is kept from the game; its release goes on through SdlInput.
        if (!e.key.repeat) set_fullscreen(!fullscreen());
        return;
      }
      if (e.key.keysym.sym == SDLK_F3) {
        FrameStats* stats = tree.find<FrameStats>();
        if (stats && !e.key.repeat) stats->show_on_screen = !stats->show_on_screen;
        return;
      }
      break;
    default:
      break;
  }
  // Fingers are scaled by window_size(), not drawable_size(), which puts them in the same units as
  // the mouse. Input for which external_event_of gives nothing is dropped.
  for (auto& ev : _input.translate(e, glm::vec2(window_size())))
    if (auto event = external_event_of(*ev)) events.push_back(std::move(*event));
}

}  // namespace engine
