#pragma once
#include <filesystem>
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/external_event.hpp"
#include "engine/platform/sdl_input.hpp"

struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class SceneTree;
struct AppOptions;

// The game's window: SDL2 with an OpenGL 3.3 core context, vsync on, resizable; F11
// switches full screen, F3 the frame-time readout. Its events reach the tree as engine
// input events.
class Window {
 public:
  // Null when no display can be opened (or no GL 3.3 context made there).
  // The controller mappings of the data folder and of SDL_GAMECONTROLLERCONFIG_FILE are
  // read before the controllers are opened.
  static std::unique_ptr<Window> open(const AppOptions& options, const char* title,
                                      const std::filesystem::path& data_dir = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending event: input and focus loss go into events, for the game's next
  // step; closing the window asks the tree to quit.
  void pump_events(SceneTree& tree, std::vector<ExternalEvent>& events);
  void set_title(const std::string& title);
  // Captures or frees the pointer (relative mouse mode) as the input state asks.
  void follow_mouse_mode(MouseMode mode);
  glm::ivec2 drawable_size() const;
  glm::ivec2 window_size() const;
  // Full screen is the platform's (window_desktop.cpp, window_web.cpp): in the browser the
  // page asks for it, and the browser grants it only just after a key press or a click.
  void set_fullscreen(bool fullscreen);
  bool fullscreen() const;
  // Whether the system reports a touch screen (one may be plugged in at any time).
  static bool has_touch_screen();
  void swap();

 private:
  Window(SDL_Window* window, SDL_GLContext context);
  void take(SceneTree& tree, const SDL_Event& event, std::vector<ExternalEvent>& events);

  SDL_Window* _window;
  SDL_GLContext _context;
  bool _captured = false;
  SdlInput _input;
  std::map<int, SDL_GameController*> _controllers;  // by joystick instance id
  // The controllers there at start arrive in the first events; only later ones are news.
  bool _first_events_taken = false;
};

}  // namespace engine
