#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AppOptions;

// The value after "=" of one argument, read as its row asks.
struct OptionValue {
  std::string text;
  double seconds = 0.0;
  uint64_t number = 0;
  glm::ivec2 size{0, 0};
};

// One row of the command line: what --help prints and what the parser accepts.
struct CommandLineOption {
  enum class Value {
    NONE,     // a flag: "--door"
    TEXT,     // any text but an empty one: "--data-dir=DIR"
    SECONDS,  // a finite number, 0 or more: "--quit-after=S"
    NUMBER,   // a whole number from min to max: "--seed=N"
    SIZE,     // width x height, each from 1 to MAX_SIDE: "--size=WxH"
    CHOICE,   // one of the words of value_name, split at '|': "--look=dormant|fire"
  };
  static constexpr int MAX_SIDE = 16384;

  const char* name;             // "--quit-after"
  const char* value_name = "";  // "S", printed as --quit-after=S
  Value value = Value::NONE;
  const char* help = "";
  // An option of the program sets its field here, and is only taken before a lone "--".
  // A user argument has none: it reaches the scenes as it was given (Os::user_args),
  // before or after the "--".
  void (*apply)(AppOptions&, const OptionValue&) = nullptr;
  uint64_t min = 0;
  uint64_t max = std::numeric_limits<uint64_t>::max();
  const char* alias = nullptr;  // "-h"
};

using CommandLine = std::span<const CommandLineOption>;

// The command line of the program, parsed.
struct AppOptions {
  bool headless = false;
  double quit_after = -1.0;  // seconds of game time; negative: never
  std::string screenshot;    // a PNG path, written before quitting
  bool fullscreen = false;
  bool frame_stats = false;  // the frame times on stderr at exit
  bool gl_debug = false;     // the driver's GL errors and warnings on stderr
  uint64_t render_scale = 0;  // the 3D view's size in % of the window's; 0: what suits the driver
  uint64_t max_fps = 0;      // with a window: at most this many frames a second; 0: no cap
  std::filesystem::path record_path;  // --record: where the game played is recorded
  std::filesystem::path replay_path;  // --replay: the recording played back
  // --control-report: where the list of the controls on screen is kept
  std::filesystem::path control_report;
  glm::ivec2 window_size{1280, 720};
  std::filesystem::path data_dir;    // empty: the per-user default
  std::filesystem::path assets_dir;  // empty: found beside the executable
  std::optional<uint64_t> seed;
  bool help = false;
  bool version = false;
  std::string error;                   // one line: why the command line was refused
  std::vector<std::string> user_args;  // the user arguments, in the order given

  // Takes only what the table lists; the first argument that does not fit sets error.
  static AppOptions parse(int argc, const char* const* argv, CommandLine table);
  // Text from the command line as it may stand in a line of standard error: control
  // characters escaped ("\n", "\x1b"), so it can never break or colour the line.
  static std::string printable(std::string_view text);
  // Every row of the table, one line each.
  static std::string usage(CommandLine table);
  // The rows of one kind (options of the program, or user arguments) as the tagged
  // paragraphs of a manual page, in troff.
  static std::string manual_rows(CommandLine table, bool program);
};

}  // namespace engine
