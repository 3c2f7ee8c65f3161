#pragma once
#include <functional>

namespace engine {

// Calls frame() once for every frame shown until it returns false, then end(), whose exit
// code it returns. On the desktop the loop runs here, each frame at most max_fps times a
// second (0: no cap). In a browser the page must get control back between frames: the loop
// becomes the page's animation frames (timed ones under a cap), this call never returns, and
// end()'s code goes to the page.
int run_main_loop(int max_fps, std::function<bool()> frame, std::function<int()> end);

}  // namespace engine
