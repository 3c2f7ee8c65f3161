/*
 * Describes the command line as a table of rows, one for each option or user argument. The rows
 * are fixed at compile time, except for the help and upper bound of the --level row, which depend
 * on the number of campaign levels. command_line() copies the table on its first call, fills in
 * those two fields and hands out the same finished rows from then on. Where a row has an apply
 * function that reads a value, the OptionValue field it reads has to match the row's value kind:
 * seconds for SECONDS, text for TEXT, number for NUMBER and size for SIZE.
 */
#include "game/command_line.hpp"

#include <array>
#include <string>
#include <string_view>

#include "game/campaign/level_presets.hpp"
#include "game/scenes/room_view.hpp"

namespace game {
namespace {

using engine::AppOptions;
using engine::CommandLineOption;
using engine::OptionValue;
using Value = CommandLineOption::Value;

// Shared by the --level row and by the search in command_line(), so the two cannot drift apart. If
// the row spelled its name differently, the loop there would pass it by without an error, and the
// row would keep no help text and no bound from the level table.
constexpr const char* LEVEL_OPTION = "--level";

// The one table: a new option or user argument is one more row. Rows with an apply
// function are options of the program; the others are user arguments, read by the scenes.
constexpr std::array COMMAND_LINE{
    CommandLineOption{.name = "--headless",
                      .help = "no window, no sound; a simulated clock of 1/60 s frames",
                      .apply = [](AppOptions& o, const OptionValue&) { o.headless = true; }},
    CommandLineOption{
        .name = "--quit-after",
        .value_name = "S",
        .value = Value::SECONDS,
        .help = "quit after S seconds of game time",
        .apply = [](AppOptions& o, const OptionValue& v) { o.quit_after = v.seconds; }},
    CommandLineOption{.name = "--screenshot",
                      .value_name = "FILE",
                      .value = Value::TEXT,
                      .help = "with a window: save the last drawn frame as PNG before quitting",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.screenshot = v.text; }},
    CommandLineOption{.name = "--data-dir",
                      .value_name = "DIR",
                      .value = Value::TEXT,
                      .help = "where the statistics and progress are saved",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.data_dir = v.text; }},
    CommandLineOption{.name = "--assets",
                      .value_name = "DIR",
                      .value = Value::TEXT,
                      .help = "the folder of the game's content",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.assets_dir = v.text; }},
    CommandLineOption{.name = "--seed",
                      .value_name = "N",
                      .value = Value::NUMBER,
                      .help = "seed the random generator",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.seed = v.number; }},
    CommandLineOption{.name = "--fullscreen",
                      .help = "open the window full screen",
                      .apply = [](AppOptions& o, const OptionValue&) { o.fullscreen = true; }},
    CommandLineOption{.name = "--windowed",
                      .help = "open a window (the default)",
                      .apply = [](AppOptions& o, const OptionValue&) { o.fullscreen = false; }},
    CommandLineOption{.name = "--size",
                      .value_name = "WxH",
                      .value = Value::SIZE,
                      .help = "the window's size in pixels (1280x720 by default)",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.window_size = v.size; }},
    CommandLineOption{.name = "--max-fps",
                      .value_name = "N",
                      .value = Value::NUMBER,
                      .help = "with a window: draw at most N frames a second",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.max_fps = v.number; },
                      .min = 1,
                      .max = 1000},
    CommandLineOption{
        .name = "--render-scale",
        .value_name = "P",
        .value = Value::NUMBER,
        .help = "draw the 3D view at P % of the window's size, the interface sharp",
        .apply = [](AppOptions& o, const OptionValue& v) { o.render_scale = v.number; },
        .min = 25,
        .max = 100},
    CommandLineOption{.name = "--record",
                      .value_name = "FILE",
                      .value = Value::TEXT,
                      .help = "record the game as it is played into FILE, to replay it",
                      .apply = [](AppOptions& o, const OptionValue& v) { o.record_path = v.text; }},
    CommandLineOption{
        .name = "--replay",
        .value_name = "FILE",
        .value = Value::TEXT,
        .help = "play a recorded game back (in a window Space pauses, Esc ends)",
        .apply = [](AppOptions& o, const OptionValue& v) { o.replay_path = v.text; }},
    CommandLineOption{
        .name = "--control-report",
        .value_name = "FILE",
        .value = Value::TEXT,
        .help = "with a window: keep FILE listing each control on screen and its rectangle",
        .apply = [](AppOptions& o, const OptionValue& v) { o.control_report = v.text; }},
    CommandLineOption{.name = "--gl-debug",
                      .help = "print each distinct error or warning of the GL driver once",
                      .apply = [](AppOptions& o, const OptionValue&) { o.gl_debug = true; }},
    CommandLineOption{.name = "--frame-stats",
                      .help = "at exit, print the frames drawn and their median and p99 times",
                      .apply = [](AppOptions& o, const OptionValue&) { o.frame_stats = true; }},
    CommandLineOption{.name = "--help",
                      .help = "print this list and exit",
                      .apply = [](AppOptions& o, const OptionValue&) { o.help = true; },
                      .alias = "-h"},
    CommandLineOption{.name = "--version",
                      .help = "print the version and exit",
                      .apply = [](AppOptions& o, const OptionValue&) { o.version = true; }},

    CommandLineOption{.name = "--autostart",
                      .help = "start endless play at once and throw the first ball"},
    CommandLineOption{.name = "--autoplay",
                      .help = "let the game play itself: endless play at once (or --level=N), "
                              "dodging through the player's own controls, again after each hit"},
    CommandLineOption{.name = "--balls",
                      .value_name = "N",
                      .value = Value::NUMBER,
                      .help = "start the round with N balls in flight all over the room",
                      .min = 1,
                      .max = 10000},
    CommandLineOption{.name = "--scene",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "open another scene than the home screen, e.g. room_view"},
    CommandLineOption{.name = "--room-shape",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "room view: the room's shape (Classic, Corridor, Octagon)"},
    CommandLineOption{.name = "--room-size",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "room view: the room's size (Small, Medium, Large, Huge)"},
    CommandLineOption{.name = "--room-skin",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "room view: the room's skin, a folder of assets/skins/rooms"},
    CommandLineOption{.name = "--look",
                      .value_name = "dormant|warning|fire|cycle",
                      .value = Value::CHOICE,
                      .help = "room view: the look of the ball spawner"},
    CommandLineOption{.name = "--door", .help = "room view: build the escape door and face it"},
    CommandLineOption{.name = "--open-door",
                      .help = "room view: the escape door shattered, its doorway open"},
    CommandLineOption{.name = "--bots",
                      .value_name = "N",
                      .value = Value::NUMBER,
                      .help = "room view: N bots wandering the room",
                      .min = 0,
                      .max = RoomView::MAX_BOTS},
    CommandLineOption{.name = "--bot-skin",
                      .value_name = "Coin|Creature|Robot",
                      .value = Value::CHOICE,
                      .help = "room view: the bots' style"},
    CommandLineOption{.name = "--character",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "room view: a character seen from the front (a folder of "
                              "assets/models/characters)"},
    CommandLineOption{.name = "--clip",
                      .value_name = "NAME",
                      .value = Value::TEXT,
                      .help = "room view: the character's clip to play in a loop"},
    // Its bound and help come from the level table (see command_line()).
    CommandLineOption{.name = LEVEL_OPTION, .value_name = "N", .value = Value::NUMBER, .min = 1},
};

}  // namespace

// The result is built from function-local statics, so the work is done once and the rows and their
// help text stay in place until the program ends. A caller may therefore keep what it gets without
// caring how long this call's own data lives.
engine::CommandLine command_line() {
  // Static because the --level row keeps only a pointer to these characters; a local string would
  // leave it dangling after the return. It also has to be declared before the table, whose
  // initializer reads it. With 12 levels the text would say "1 to 12".
  static const std::string level_help = "open campaign level N (1 to " +
                                        std::to_string(LevelPresets::LEVELS.size()) +
                                        ") if it is unlocked, else the home screen";
  // The lambda is called on the spot, so the table can be changed while it is built and is const
  // afterwards. The language runs the initializer of a local static once, even if several threads
  // arrive together. It needs no capture, since level_help is static too.
  static const auto table = [] {
    // A copy, as COMMAND_LINE is constexpr and cannot be written to; auto drops the const.
    auto rows = COMMAND_LINE;
    // By reference, or the changes below would go to a temporary copy of the row and be lost.
    for (CommandLineOption& row : rows) {
      // The string_view makes this a comparison of the characters, not of two addresses, so it
      // does not depend on both pointers leading to the same literal.
      if (std::string_view(row.name) != LEVEL_OPTION) continue;
      row.help = level_help.c_str();
      // The same count as in the help text, so the printed range and the bound stay in step when a
      // level is added or removed. The row itself sets the lower bound of 1: with 12 levels the
      // range is 1 to 12, both ends included.
      row.max = LevelPresets::LEVELS.size();
    }
    // Copying or moving the rows out is harmless to the pointer set above, as it leads to
    // level_help and not into the array.
    return rows;
  }();
  return table;
}

}  // namespace game
