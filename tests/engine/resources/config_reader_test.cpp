/*
 * Feeds TOML-like text to the static reader and checks the ConfigFile it fills. Accepted text goes
 * through one helper, and its values are then fetched with typed getters that take a fallback.
 * Rejected text comes from a table pairing each input with the line number its error must carry.
 * The last test sits exactly on the nesting limit, one level below the deepest rejected input,
 * where the text reads but the value is held as unread.
 */
#include "engine/resources/config_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/config_file.hpp"

using engine::ConfigFile;
using engine::ConfigReader;

namespace {

// Uses EXPECT because ASSERT needs a void function; after a failed read the config is still
// returned, so the caller's own checks run and fail too.
ConfigFile read_ok(std::string_view text) {
  ConfigFile cfg;
  const auto error = ConfigReader::read(text, cfg);
  EXPECT_FALSE(error) << "line " << error->line << ": " << error->what << "\n" << text;
  return cfg;
}

}  // namespace

TEST(ConfigReader, ReadsWhatAPersonMayWriteByHand) {
  const ConfigFile cfg = read_ok(
      "\xEF\xBB\xBF# records\r\n"
      "\r\n"
      "[ stats ]   # all time\r\n"
      "rounds_played = +1_000\n"
      "\"highest score\" = 1_2.5e0_1\n"
      "'best time' = -0.0\t\n"
      "big = 9223372036854775807\n"
      "small = -9223372036854775808\n"
      "e = 1E+22\n"
      "i = -inf\n"
      "n = nan\n"
      "name = 'C:\\path'  \n"
      "escaped = \"tab\\tquote\\\" \\u00e9 \\U0001F4AC \\\\\"\n"
      "\n"
      "[\"Medium\"]\n"
      "list = [\n"
      "  \"a\",  # first\n"
      "  'b',\n"
      "]\n"
      "map = { level_1 = 10, \"level 2\" = 2.5 }\n"
      "empty_list = []\n"
      "empty_map = {}\n"
      "[last]");
  EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"stats", "Medium", "last"}));
  // The plus sign and the digit separator both drop out: "+1_000" is 1000.
  EXPECT_EQ(cfg.get_integer("stats", "rounds_played", 0), 1000);
  // Underscores may stand in the fraction's whole part and in the exponent: 1_2.5e0_1 is 12.5
  // times 10 to the 1st, so 125.
  EXPECT_EQ(cfg.get_real("stats", "highest score", 0.0), 125.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived. The fallback
  // 1.0 has a clear sign bit, so a missing key fails here as well.
  EXPECT_TRUE(std::signbit(cfg.get_real("stats", "best time", 1.0)));
  EXPECT_EQ(cfg.get_integer("stats", "big", 0), INT64_MAX);
  EXPECT_EQ(cfg.get_integer("stats", "small", 0), INT64_MIN);
  EXPECT_EQ(cfg.get_real("stats", "e", 0.0), 1e22);
  EXPECT_EQ(cfg.get_real("stats", "i", 0.0), -INFINITY);
  // NaN is unequal even to itself, which rules out EXPECT_EQ.
  EXPECT_TRUE(std::isnan(cfg.get_real("stats", "n", 0.0)));
  EXPECT_EQ(cfg.get_string("stats", "name"), "C:\\path");
  EXPECT_EQ(cfg.get_string("stats", "escaped"), "tab\tquote\" \xC3\xA9 \xF0\x9F\x92\xAC \\");
  EXPECT_EQ(cfg.get_string_list("Medium", "list"), (ConfigFile::StringList{"a", "b"}));
  // The integer 10 comes back as 10.0: a map may mix integers and reals and is read as reals.
  EXPECT_EQ(cfg.get_real_map("Medium", "map"),
            (ConfigFile::RealMap{{"level_1", 10.0}, {"level 2", 2.5}}));
  // The fallback is not empty, so an empty result proves the key was found and holds an empty
  // list; the map below is checked the same way.
  EXPECT_EQ(cfg.get_string_list("Medium", "empty_list", {"x"}), ConfigFile::StringList{});
  EXPECT_EQ(cfg.get_real_map("Medium", "empty_map", {{"x", 1.0}}), ConfigFile::RealMap{});
}

TEST(ConfigReader, RejectsWhatItDoesNotReadWithTheLine) {
  struct Case {
    const char* name;
    std::string text;
    // Counted from 1, where the reader stops. The unclosed array reports 3 because its text ends
    // just after the second newline.
    int line;
  };
  const Case cases[] = {
      {"key without a section name end", "[stats\nrounds_played = 3\n", 1},
      {"missing equals", "[s]\nkey 3\n", 2},
      {"missing value", "[s]\nkey =\n", 2},
      {"two values on a line", "[s]\nkey = 1 2\n", 2},
      {"duplicate key", "[s]\na = 1\n\na = 2\n", 4},
      {"duplicate section", "[s]\n[t]\n[s]\n", 3},
      {"dotted key", "[s]\na.b = 1\n", 2},
      {"dotted section", "[s.t]\n", 1},
      {"array of tables", "[[s]]\n", 1},
      {"multi-line string", "[s]\na = \"\"\"x\"\"\"\n", 2},
      {"string across lines", "[s]\na = \"x\ny\"\n", 2},
      {"unclosed array", "[s]\na = [\"x\",\n", 3},
      {"trailing comma in a table", "[s]\na = { b = 1, }\n", 2},
      {"table across lines", "[s]\na = { b = 1,\nc = 2 }\n", 2},
      {"date", "[s]\nwhen = 1979-05-27\n", 2},
      {"time", "[s]\nwhen = 07:32:00\n", 2},
      {"hexadecimal", "[s]\nn = 0x1F\n", 2},
      {"leading zero", "[s]\nn = 012\n", 2},
      {"double underscore", "[s]\nn = 1__2\n", 2},
      {"fraction without digits", "[s]\nn = 1.\n", 2},
      {"two points", "[s]\nn = 10.5.0\n", 2},
      {"word", "[s]\nn = infinity\n", 2},
      {"unknown escape", "[s]\na = \"\\q\"\n", 2},
      {"surrogate escape", "[s]\na = \"\\uD800\"\n", 2},
      {"control character in a string", std::string("[s]\na = \"\x01\"\n"), 2},
      {"NUL byte", std::string("[s]\na = 1\0\n", 10), 2},
      {"bare carriage return", "[s]\ra = 1\n", 1},
      {"invalid UTF-8 in a string", "[s]\na = \"\xC3\x28\"\n", 2},
      {"overlong UTF-8 in a comment", "# \xE0\x80\xAF\n", 1},
      {"unicode space between tokens", "[s]\na\xE2\x80\x83= 1\n", 2},
      {"nesting too deep", "[s]\na = " + std::string(ConfigReader::MAX_DEPTH + 1, '[') +
                               std::string(ConfigReader::MAX_DEPTH + 1, ']') + "\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFile cfg;
    // An entry from before the read, so that the empty section list below proves a failed read
    // clears what the config held.
    cfg.set_value("old", "k", int64_t{1});
    const auto error = ConfigReader::read(c.text, cfg);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line) << error->what;
    EXPECT_FALSE(error->what.empty());
    EXPECT_TRUE(cfg.sections().empty());
  }
}

TEST(ConfigReader, NestingUpToTheLimitReadsAsAValueOfAnotherKind) {
  // One bracket fewer than the rejected case uses, so the two tests together pin the limit from
  // both sides.
  const std::string deep = std::string(ConfigReader::MAX_DEPTH, '[') + "\"x\"" +
                           std::string(ConfigReader::MAX_DEPTH, ']');
  const ConfigFile cfg = read_ok("[s]\na = " + deep + "\nb = 1\nc = true\nd = { e = [1] }\n");
  EXPECT_EQ(cfg.section_keys("s"), (std::vector<std::string>{"a", "b", "c", "d"}));
  for (const char* key : {"a", "c", "d"})
    EXPECT_TRUE(std::holds_alternative<ConfigFile::Unread>(*cfg.get_value("s", key))) << key;
}
