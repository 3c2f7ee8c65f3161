#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ConfigFile;

// Why a text is not a settings file: the line (from 1) and what was wrong there.
struct ConfigReadError {
  int line = 0;
  std::string what;
};

// Reads the TOML subset that ConfigFile writes, strictly and in one pass, in time linear in
// the length of the text. The text must be UTF-8 TOML made of sections with keys holding
// integers, reals, strings, arrays and inline tables (booleans too); comments and blank
// lines may stand anywhere. Anything else (dotted keys, arrays of tables, multi-line strings,
// dates, hexadecimal numbers, duplicate keys or sections, nesting deeper than a few levels)
// makes the whole text unreadable.
//
// Values that read correctly but are of a kind ConfigFile does not hold are kept as
// ConfigFile::Unread, for their reader to repair with a line: booleans, and arrays and tables
// of which no string or number remains (an array keeps its strings and a table its numbers).
// A number too large for its type reads as a real of its size (an infinite one past a
// real's). Keys outside any section are skipped.
class ConfigReader {
 public:
  static constexpr int MAX_DEPTH = 8;

  // Replaces the content of `out`. On failure `out` is left empty.
  static std::optional<ConfigReadError> read(std::string_view text, ConfigFile& out);
};

}  // namespace engine
