/*
 * Feeds argument lists through the game's option table and checks the parsed options, the error
 * lines, the help text and the manual page. The engine's own options land in typed fields of
 * AppOptions, while the game's user arguments are passed on as strings in user_args. The same
 * table, game::command_line(), drives parsing, usage and the manual page, so the later tests walk
 * its rows and look each one up in the printed text.
 */
#include "game/command_line.hpp"

#include <gtest/gtest.h>

#include "game/campaign/level_presets.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "game/manual_page.hpp"

namespace {

// Puts a program name in front, because the parser receives a whole argument vector whose first
// entry is not an option.
engine::AppOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "dodgeroom");
  return engine::AppOptions::parse(static_cast<int>(args.size()), args.data(),
                                   game::command_line());
}

TEST(CommandLine, EveryOptionTakesItsValue) {
  const engine::AppOptions o =
      parse({"--headless", "--quit-after=2.5", "--screenshot=shot.png", "--data-dir=d",
             "--assets=a", "--seed=18446744073709551615", "--fullscreen", "--size=640x360",
             "--frame-stats"});
  EXPECT_EQ(o.error, "");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.quit_after, 2.5);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.data_dir, "d");
  EXPECT_EQ(o.assets_dir, "a");
  // This is the largest unsigned 64-bit value; reading it as a signed number or through a double
  // would lose it.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.window_size, glm::ivec2(640, 360));
  EXPECT_TRUE(o.frame_stats);
  EXPECT_TRUE(o.user_args.empty());
  // Of two contradicting switches the later one wins.
  EXPECT_FALSE(parse({"--fullscreen", "--windowed"}).fullscreen);
  EXPECT_TRUE(parse({"-h"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  EXPECT_DOUBLE_EQ(parse({"--quit-after=0"}).quit_after, 0.0);
}

TEST(CommandLine, UserArgumentsReachTheScenesFromEitherSideOfTheSeparator) {
  const engine::AppOptions o =
      parse({"--autostart", "--headless", "--", "--scene=room_view", "--room-shape=Octagon",
             "--room-size=Huge", "--room-skin=wood", "--look=cycle", "--door", "--balls=300"});
  EXPECT_EQ(o.error, "");
  EXPECT_TRUE(o.headless);
  // The separator itself is dropped, --headless goes to its own field, and what remains keeps its
  // order across both sides.
  EXPECT_EQ(o.user_args, (std::vector<std::string>{"--autostart", "--scene=room_view",
                                                   "--room-shape=Octagon", "--room-size=Huge",
                                                   "--room-skin=wood", "--look=cycle", "--door",
                                                   "--balls=300"}));
}

TEST(CommandLine, AnythingElseIsRefusedInOneLineNamingIt) {
  // The last argument of each row is the one at fault. Some rows probe numeric limits: 1e400
  // overflows a double, and 4294967297 is 2^32 + 1, which would pass as a width of 1 if cut to 32
  // bits. An engine option after the separator is refused even though it is valid before it.
  const std::vector<std::vector<const char*>> refused = {
      {"--quitafter=1"},
      {"--balls=0"},
      {"--balls=10001"},
      {"--quit-after=nan"},
      {"--quit-after=inf"},
      {"--quit-after=1e400"},
      {"--quit-after=-1"},
      {"--quit-after="},
      {"--quit-after=2s"},
      {"--quit-after"},
      {"--size=4294967297x300"},
      {"--size=0x300"},
      {"--size=640x"},
      {"--size=640x360x2"},
      {"--size=20000x300"},
      {"--data-dir="},
      {"--assets="},
      {"--screenshot="},
      {"--seed=-1"},
      {"--seed=1.5"},
      {"--headless=1"},
      {"--autostart=yes"},
      {"--", "--headless"},
      {"--", "--bogus"},
      {"stray"},
      {"--look=sparkle"},
      {"--scene="},
      {"-x"},
  };
  for (const auto& args : refused) {
    const engine::AppOptions o = parse(args);
    const std::string last = args.back();
    // Without an equals sign find() gives npos and the whole argument is kept; with one, only the
    // name has to appear in the error.
    const std::string shown = last.substr(0, last.find('='));
    EXPECT_NE(o.error.find(shown), std::string::npos) << last << ": " << o.error;
    EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
  }
  // What the line echoes cannot break it or speak to the terminal.
  EXPECT_EQ(parse({"--bogus\nsecond line\x1b[31m"}).error,
            "unknown option --bogus\\nsecond line\\x1b[31m (--help lists them all)");
  EXPECT_EQ(parse({"--size=1\tx2"}).error,
            "--size=1\\tx2: WxH must be two whole numbers from 1 to 16384, like 1280x720");
}

// A level added to the table is a level on the command line too, bound and help alike.
TEST(CommandLine, TheLevelBoundComesFromTheLevelTable) {
  const size_t count = game::LevelPresets::LEVELS.size();
  // Levels count from 1, so the table's size is itself the last accepted number and one more is
  // refused.
  const std::string last = "--level=" + std::to_string(count);
  const std::string past = "--level=" + std::to_string(count + 1);
  EXPECT_EQ(parse({last.c_str()}).error, "");
  EXPECT_NE(parse({past.c_str()}).error, "");
  const std::string usage = engine::AppOptions::usage(game::command_line());
  EXPECT_NE(usage.find("(1 to " + std::to_string(count) + ")"), std::string::npos) << usage;
}

TEST(CommandLine, HelpListsEveryRowOnItsOwnLine) {
  const std::string usage = engine::AppOptions::usage(game::command_line());
  for (const engine::CommandLineOption& row : game::command_line()) {
    std::istringstream lines(usage);
    int found = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with(std::string("  ") + row.name)) {
        ++found;
        EXPECT_NE(line.find(row.help), std::string::npos) << line;
      }
    // The prefix match would also count a row whose name merely begins with this one, so a single
    // hit also rules out such pairs.
    EXPECT_EQ(found, 1) << row.name;
  }
  const size_t users = usage.find("User arguments");
  ASSERT_NE(users, std::string::npos);
  EXPECT_GT(usage.find("--room-shape=NAME"), users);
  EXPECT_LT(usage.find("--quit-after=S"), users);
}

TEST(CommandLine, TheManualPageDescribesEveryRowInItsSection) {
  const std::string page = game::manual_page("1.2.3", "2026-12-30");
  EXPECT_TRUE(page.starts_with(".TH DODGEROOM 6 \"2026-12-30\" \"dodgeroom 1.2.3\""));
  // Each row's name is set in bold with its dashes as minus signs; its help, read back from
  // troff, is the text --help prints.
  auto plain = [](std::string line) {
    // The backslash is restored last. Undoing \e first would turn \e& into \&, which the \& pass
    // would then erase.
    for (const auto& [escape, text] : {std::pair{"\\-", "-"}, {"\\&", ""}, {"\\e", "\\"}})
      for (size_t at = line.find(escape); at != std::string::npos; at = line.find(escape, at))
        line.replace(at, 2, text);
    return line;
  };
  const size_t users = page.find(".SH USER ARGUMENTS");
  ASSERT_NE(users, std::string::npos);
  for (const engine::CommandLineOption& row : game::command_line()) {
    std::string name = row.name;
    // The replacement is two characters long and ends in a dash; resuming at + 2 steps over it, or
    // the loop would find that dash again forever.
    for (size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 2))
      name.replace(at, 1, "\\-");
    const size_t at = page.find(".TP\n\\fB" + name + "\\fR");
    ASSERT_NE(at, std::string::npos) << row.name;
    // A row with no apply function is a user argument and must stand after that heading; the
    // others must stand before it.
    EXPECT_EQ(at > users, row.apply == nullptr) << row.name;
    // The ".TP" line with its newline takes four characters, so the search from at + 4 finds the
    // end of the name line, and the help begins right after it.
    const size_t help = page.find('\n', at + 4) + 1;
    EXPECT_EQ(plain(page.substr(help, page.find('\n', help) - help)), row.help) << row.name;
  }
}

}  // namespace
