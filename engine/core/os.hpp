#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {

// Facts of the operating system that the game reads: its user arguments, the data
// directory, the monotonic clock, the shared random generator, the web-link opener.
class Os {
 public:
  Os();

  // The user arguments: those after a lone "--", or all of them when there is none.
  const std::vector<std::string>& user_args() const { return _user_args; }
  void set_args(const std::vector<std::string>& args);
  bool has_user_arg(const std::string& arg) const;

  const std::filesystem::path& data_dir() const { return _data_dir; }
  void set_data_dir(std::filesystem::path dir) { _data_dir = std::move(dir); }
  // Why nothing can be saved in dir (made if missing), or an empty string when it can: it
  // must be a folder of plain files (not the kernel's, not one of devices) that takes a new file.
  static std::string data_dir_problem(const std::filesystem::path& dir);
  // Why no new file can be made in folder, or an empty string when one can.
  static std::string new_file_problem(const std::filesystem::path& folder);
  // $XDG_DATA_HOME/<app> or ~/.local/share/<app>.
  static std::filesystem::path default_data_dir(const std::string& app);
  // $XDG_CACHE_HOME/<app> or ~/.cache/<app>: what may be thrown away and made again (none
  // in a browser).
  static std::filesystem::path default_cache_dir(const std::string& app);
  // Whether the desktop asks programs to cut their animations: on Linux GTK's own setting
  // (gtk-enable-animations in $XDG_CONFIG_HOME/gtk-4.0 or gtk-3.0/settings.ini, the one
  // place a desktop keeps it as a file), in a browser prefers-reduced-motion. False where
  // nothing says so.
  static bool desktop_asks_for_reduced_motion();
  // What the game was told of that wish at its start (false unless set).
  bool reduced_motion_asked() const { return _reduced_motion_asked; }
  void set_reduced_motion_asked(bool asked) { _reduced_motion_asked = asked; }

  // Milliseconds since the start of the game; replaceable (simulated or test clocks).
  uint64_t ticks_msec() const { return _clock(); }
  void set_clock(std::function<uint64_t()> clock) { _clock = std::move(clock); }

  // Milliseconds since this process started (to the kernel's clock tick; in a browser, since
  // the page began to load); -1 where that cannot be read.
  static double process_age_msec();
  // The most memory this process has held at once (its peak resident size), in MB.
  static double peak_memory_mb();

  std::mt19937_64& rng() { return _rng; }
  // Seeds both generators (the presentation one with a seed of its own from this one).
  void seed(uint64_t seed) {
    _rng.seed(seed);
    _presentation_rng.seed(seed ^ 0x9e3779b97f4a7c15ULL);
  }
  double randf() { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng); }
  double randf_range(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_rng);
  }
  // Uniform in lo..hi, both included.
  int64_t randi_range(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(_rng);
  }

  // For what is only heard or seen (which clip of a category plays): a generator of its
  // own, so whether there is sound never changes the draws the game's course depends on.
  double presentation_randf() { return std::uniform_real_distribution<double>(0.0, 1.0)(_presentation_rng); }

  bool headless() const { return _headless; }
  void set_headless(bool headless) { _headless = headless; }

  // Opens a web link with the desktop's handler: the handler program is started
  // directly with the link as its one argument, never through a shell. In a browser: a new
  // tab that cannot reach back to the game's page. Replaceable in tests.
  void open_link(const std::string& link) const { _link_opener(link); }
  void set_link_opener(std::function<void(const std::string&)> opener) {
    _link_opener = std::move(opener);
  }
  static void open_with_desktop_handler(const std::string& link);

 private:
  std::vector<std::string> _user_args;
  std::filesystem::path _data_dir;
  std::function<uint64_t()> _clock;
  std::function<void(const std::string&)> _link_opener;
  std::mt19937_64 _rng;
  std::mt19937_64 _presentation_rng;
  bool _headless = true;
  bool _reduced_motion_asked = false;
};

}  // namespace engine
