#include <emscripten.h>

#include <utility>

#include "engine/platform/main_loop.hpp"

namespace engine {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> end;
};

void one_frame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int code = loop->end();
  // The page says that the game has ended (and how) in place of the picture.
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      code);
}

}  // namespace

int run_main_loop(int max_fps, std::function<bool()> frame, std::function<int()> end) {
  // Lives as long as the page: the browser calls the loop after this function has unwound.
  static Loop loop;
  loop = {std::move(frame), std::move(end)};
  emscripten_set_main_loop_arg(one_frame, &loop, max_fps > 0 ? max_fps : 0, 1);
  return 0;  // never reached: the call above does not return
}

}  // namespace engine
