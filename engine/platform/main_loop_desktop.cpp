/*
 * Runs the frames on the calling thread, sleeping between them under a cap.
 */
#include <chrono>
#include <thread>

#include "engine/platform/main_loop.hpp"

namespace engine {

int run_main_loop(int max_fps, std::function<bool()> frame, std::function<int()> end) {
  using Clock = std::chrono::steady_clock;
  auto begun = Clock::now();
  while (frame()) {
    // The wait counts from the frame's start: at 50 a second, a frame that took 5 ms sleeps about
    // 15, and one over 20 not at all.
    if (max_fps > 0)
      std::this_thread::sleep_until(begun + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / max_fps)));
    begun = Clock::now();
  }
  return end();
}

}  // namespace engine
