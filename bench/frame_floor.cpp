// The floor under every frame of the game: the same window and GL context, cleared and
// swapped and nothing else. frame_bench.sh runs it beside the game.
//   frame_floor [SECONDS] [WxH]    (5 seconds at 1280x720 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/frame_stats.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/core/os.hpp"
#include "engine/platform/window.hpp"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  engine::AppOptions options;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &options.window_size.x, &options.window_size.y) != 2) {
    std::fprintf(stderr, "frame_floor: the size is WxH, not %s\n", argv[2]);
    return 2;
  }
  auto window = engine::Window::open(options, "Dodge Room floor");
  if (!window) return 1;
  engine::SceneTree tree;  // only to take the window's events
  std::vector<engine::ExternalEvent> events;
  engine::FrameStats stats;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  while (std::chrono::duration<double>(last - start).count() < seconds) {
    window->pump_events(tree, events);
    events.clear();
    const glm::ivec2 size = window->drawable_size();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.2f, 0.2f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->swap();
    const auto now = Clock::now();
    if (stats.count() == 0) stats.set_first_frame_at(engine::Os::process_age_msec());
    stats.add(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  std::printf("floor: %s, peak memory %.0f MB\n", stats.summary().c_str(),
              engine::Os::peak_memory_mb());
  return 0;
}
