#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The times of the frames drawn so far: their median and 99th percentile for the exit
// report, and the recent average that the frame-time readout shows while show_on_screen
// is set (F3, or the player's option).
class FrameStats {
 public:
  bool show_on_screen = false;

  void add(double milliseconds);
  // When the first frame was on screen, in milliseconds after the process started.
  void set_first_frame_at(double milliseconds) { _first_frame_at = milliseconds; }
  double first_frame_at() const { return _first_frame_at; }
  size_t count() const { return _times.size(); }
  // The value below which the given share (0..1) of the frames lies; 0 without frames.
  double percentile(double share) const;
  double median() const { return percentile(0.5); }
  // Over the last half second or so, for a readout that can be read.
  double recent_average() const { return _recent; }
  // "frames 1234, median 9.8 ms, p99 14.2 ms, longest 31.0 ms, first 212 ms after start"
  std::string summary() const;
  // "9.8 ms (102 fps)"
  std::string readout() const;

 private:
  std::vector<float> _times;
  double _recent = 0.0;
  double _first_frame_at = 0.0;
};

}  // namespace engine
