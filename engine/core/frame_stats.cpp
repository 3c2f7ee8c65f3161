/*
 * Collects frame times and turns them into text. add() stores each time and updates a running
 * average; summary() ranks all the stored times, while readout() needs only the average and costs
 * the same however long the run.
 */
#include "engine/core/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::add(double milliseconds) {
  _times.push_back(static_cast<float>(milliseconds));
  // An exponential average whose memory is about thirty frames.
  _recent = _times.size() == 1 ? milliseconds : _recent + (milliseconds - _recent) / 30.0;
}

double FrameStats::percentile(double share) const {
  if (_times.empty()) return 0.0;
  // A copy, because nth_element reorders its input.
  std::vector<float> sorted = _times;
  // Nearest rank: with 10 times, a share of 0.5 gives rank 5, index 4. A share of 0 gives rank 0,
  // which the clamp below lifts to 1.
  const size_t rank = static_cast<size_t>(
      std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size())));
  const size_t index = std::clamp<size_t>(rank, 1, sorted.size()) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

std::string FrameStats::summary() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "frames %zu, median %.1f ms, p99 %.1f ms, longest %.1f ms, first %.0f ms after start",
                count(), median(), percentile(0.99), percentile(1.0), _first_frame_at);
  return line;
}

std::string FrameStats::readout() const {
  char line[48];
  std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", _recent,
                _recent > 0.0 ? 1000.0 / _recent : 0.0);
  return line;
}

}  // namespace engine
