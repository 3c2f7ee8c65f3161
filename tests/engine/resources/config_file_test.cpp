/*
 * Checks that settings written as TOML text read back with the same sections, keys, types and
 * values, and that damaged input is refused. Values go in through set_value(), out as text through
 * to_text(), and back through parse() or load(). The typed readers return the caller's fallback
 * when a key is absent or its value has an unsuitable type, so a fallback that differs from the
 * stored value shows which of the two came back.
 */
#include "engine/resources/config_file.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "support/files.hpp"

using engine::ConfigFile;
namespace fs = std::filesystem;

namespace {

class ConfigFileTest : public ::testing::Test {
 protected:
  static std::string read(const fs::path& p) { return test_support::read_file(p); }
  static void write(const fs::path& p, const std::string& text) {
    test_support::write_file(p, text);
  }

  test_support::TempDir temp;
  // Members are built in the order they are declared, so temp must stay above dir, which takes its
  // path.
  const fs::path dir = temp.path();
};

// Neither the sections nor the list are in alphabetical order, so sorting on the way through would
// show. 0.1 + 0.2 is not the same double as 0.3, and a writer that cut digits would lose the
// difference.
ConfigFile sample() {
  ConfigFile cfg;
  cfg.set_value("stats", "rounds_played", int64_t{3});
  cfg.set_value("stats", "highest_score", 0.1 + 0.2);
  cfg.set_value("Medium", "best_score", 120.0);
  cfg.set_value("progress", "cleared_level_ids", ConfigFile::StringList{"level_2", "level_1"});
  cfg.set_value("progress", "level_best_scores",
                ConfigFile::RealMap{{"level_1", 1e-300}, {"level_2", 123456.789}});
  return cfg;
}

}  // namespace

TEST_F(ConfigFileTest, RealsReadBackBitForBit) {
  // 120.0 and 1e22 are whole numbers that must still be written as reals, or they would come back
  // as integers. The smallest and largest doubles and infinity cover the ends of the range.
  const double values[] = {0.1 + 0.2,
                           1e-300,
                           123456.789,
                           120.0,
                           -0.0,
                           2.0 / 3.0,
                           1e22,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           3005.46875};
  ConfigFile cfg;
  // Keys r0, r1, ...
  const auto key = [](size_t i) { return std::string("r").append(std::to_string(i)); };
  for (size_t i = 0; i < std::size(values); ++i) cfg.set_value("reals", key(i), values[i]);
  cfg.set_value("reals", "map", ConfigFile::RealMap{{"a", 0.1 + 0.2}, {"b", 1e-300}});

  ConfigFile back;
  ASSERT_TRUE(back.parse(cfg.to_text())) << cfg.to_text();
  for (size_t i = 0; i < std::size(values); ++i) {
    const ConfigFile::Value* v = back.get_value("reals", key(i));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(std::holds_alternative<double>(*v)) << "value " << values[i] << " lost its type";
    // Compares the bits, because == takes -0.0 and 0.0 as equal and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(std::get<double>(*v)), std::bit_cast<uint64_t>(values[i]))
        << values[i];
  }
  const auto map = back.get_real_map("reals", "map");
  EXPECT_EQ(std::bit_cast<uint64_t>(map.at("a")), std::bit_cast<uint64_t>(0.1 + 0.2));
  EXPECT_EQ(std::bit_cast<uint64_t>(map.at("b")), std::bit_cast<uint64_t>(1e-300));
}

TEST_F(ConfigFileTest, LoadKeepsTypesOrderAndValues) {
  const fs::path path = dir / "sample.cfg";
  write(path, sample().to_text());

  ConfigFile back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.sections(), (std::vector<std::string>{"stats", "Medium", "progress"}));
  EXPECT_EQ(back.section_keys("stats"),
            (std::vector<std::string>{"rounds_played", "highest_score"}));
  EXPECT_EQ(back.get_integer("stats", "rounds_played", -1), 3);
  EXPECT_EQ(back.get_real("stats", "highest_score", -1.0), 0.1 + 0.2);
  EXPECT_EQ(back.get_real("Medium", "best_score", -1.0), 120.0);
  EXPECT_EQ(back.get_string_list("progress", "cleared_level_ids"),
            (ConfigFile::StringList{"level_2", "level_1"}));
  EXPECT_EQ(back.get_real_map("progress", "level_best_scores"),
            (ConfigFile::RealMap{{"level_1", 1e-300}, {"level_2", 123456.789}}));
  // Writing what was read gives the same text, so repeated loading and saving doesn't drift.
  EXPECT_EQ(back.to_text(), sample().to_text());
}

TEST_F(ConfigFileTest, OddNamesAndEmptyValuesStayValidToml) {
  ConfigFile cfg;
  cfg.set_value("a section", "key \"quoted\"\\", int64_t{-7});
  // TOML allows an empty key as long as it is quoted.
  cfg.set_value("a section", "", ConfigFile::StringList{});
  cfg.set_value("a section", "tab\tnew\nline", ConfigFile::RealMap{});
  cfg.set_value("a section", "ü", ConfigFile::StringList{"é", "bad\xff", "ctl\x01"});
  cfg.set_value("a section", "name", std::string("say \"hi\"\\ \xff"));

  ConfigFile back;
  ASSERT_TRUE(back.parse(cfg.to_text())) << cfg.to_text();
  EXPECT_EQ(back.get_integer("a section", "key \"quoted\"\\", 0), -7);
  // A stored empty list is a value, not an absence, so the fallback isn't used. The empty map on
  // the next line behaves the same.
  EXPECT_EQ(back.get_string_list("a section", "", {"x"}), ConfigFile::StringList{});
  EXPECT_EQ(back.get_real_map("a section", "tab\tnew\nline", {{"x", 1.0}}), ConfigFile::RealMap{});
  // A byte that is not UTF-8 is replaced rather than making the file unreadable.
  EXPECT_EQ(back.get_string_list("a section", "ü"),
            (ConfigFile::StringList{"é", "bad\xEF\xBF\xBD", "ctl\x01"}));
  EXPECT_EQ(back.get_string("a section", "name"), "say \"hi\"\\ \xEF\xBF\xBD");
}

TEST_F(ConfigFileTest, TypedReadersFallBackOnAbsentOrWrongTypes) {
  ConfigFile cfg;
  ASSERT_TRUE(
      cfg.parse("top = 1\n"
                "[s]\n"
                "int = 5\n"
                "real = 2.5\n"
                "text = \"hello\"\n"
                "flag = true\n"
                "mixed = [\"a\", 1, true, \"b\"]\n"
                "numbers = [1, 2]\n"
                "map = { a = 1, b = 2.5, c = \"x\", d = 1e999 }\n"
                "bad_map = { a = \"x\" }\n"
                "huge = 99999999999999999999\n"));
  // top stands before the first section header, so it belongs to no section and isn't listed.
  EXPECT_EQ(cfg.sections(), std::vector<std::string>{"s"});
  EXPECT_EQ(cfg.section_keys("s"), (std::vector<std::string>{"int", "real", "text", "flag", "mixed",
                                                             "numbers", "map", "bad_map", "huge"}));
  // What the file does not hold is kept as such, for its reader to repair and say so, and
  // is never written back.
  for (const char* key : {"flag", "numbers", "bad_map"})
    EXPECT_TRUE(std::holds_alternative<ConfigFile::Unread>(*cfg.get_value("s", key))) << key;
  EXPECT_EQ(cfg.get_integer("s", "flag", -1), -1);
  EXPECT_EQ(cfg.to_text().find("flag"), std::string::npos);
  // A number past its type's range keeps its size as a real.
  EXPECT_EQ(cfg.get_real("s", "huge", -1.0), 1e20);
  EXPECT_EQ(cfg.get_integer("s", "int", -1), 5);
  EXPECT_EQ(cfg.get_real("s", "int", -1.0), 5.0);   // an integer widens to a real
  EXPECT_EQ(cfg.get_integer("s", "real", -1), -1);  // a real does not narrow
  EXPECT_EQ(cfg.get_integer("s", "text", -1), -1);
  EXPECT_EQ(cfg.get_string("s", "text", "fallback"), "hello");
  EXPECT_EQ(cfg.get_string("s", "int", "fallback"), "fallback");
  EXPECT_EQ(cfg.get_string_list("s", "text", {"fallback"}), ConfigFile::StringList{"fallback"});
  // A list keeps its strings and a map its numbers; one with none of them is no list or map.
  EXPECT_EQ(cfg.get_string_list("s", "mixed"), (ConfigFile::StringList{"a", "b"}));
  EXPECT_EQ(cfg.get_string_list("s", "int", {"fallback"}), ConfigFile::StringList{"fallback"});
  // a widens from 1 to 1.0, c is dropped because it is a string, and 1e999 overflows a double and
  // is read as infinity.
  EXPECT_EQ(cfg.get_real_map("s", "map"),
            (ConfigFile::RealMap{{"a", 1.0}, {"b", 2.5}, {"d", HUGE_VAL}}));
  EXPECT_EQ(cfg.get_real_map("s", "bad_map", {{"z", 9.0}}), (ConfigFile::RealMap{{"z", 9.0}}));
  EXPECT_EQ(cfg.get_real("missing", "x", 4.0), 4.0);
}

TEST_F(ConfigFileTest, BadFilesLoadAsNothing) {
  const std::string good = sample().to_text();
  struct Case {
    const char* name;
    std::string text;
  };
  // The first text ends 24 characters after the start of a 17-letter key, so just 7 characters
  // follow the key. The second states its length, 18, because it contains zero bytes and a plain C
  // string would stop at the first. The last repeats a key within one section, which TOML forbids.
  const Case cases[] = {
      {"truncated mid-line", good.substr(0, good.find("level_best_scores") + 24)},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
      {"unclosed section", "[stats\nrounds_played = 3\n"},
      {"duplicate key", "[stats]\nrounds_played = 3\nrounds_played = 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "bad.cfg";
    write(path, c.text);
    // Starts filled, so the empty sections afterwards prove that a failed load clears what was
    // there and keeps no half of the new file.
    ConfigFile cfg = sample();
    EXPECT_FALSE(cfg.load(path));
    EXPECT_TRUE(cfg.sections().empty());
  }

  ConfigFile cfg = sample();
  EXPECT_FALSE(cfg.load(dir / "missing.cfg"));
  EXPECT_TRUE(cfg.sections().empty());
  fs::create_directories(dir / "a_directory.cfg");
  // A path that exists but is a folder fails like a missing one.
  EXPECT_FALSE(cfg.load(dir / "a_directory.cfg"));
}
