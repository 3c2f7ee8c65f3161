#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A small settings file: named sections of named keys with typed values, kept in the
// order in which they were first set. Stored as TOML, with reals written so that they
// read back bit for bit.
class ConfigFile {
 public:
  using StringList = std::vector<std::string>;
  using RealMap = std::map<std::string, double>;
  using Value = std::variant<int64_t, double, std::string, StringList, RealMap>;

  void set_value(const std::string& section, const std::string& key, Value value);
  // Null when the section or the key is absent.
  const Value* get_value(std::string_view section, std::string_view key) const;

  // Typed readers: the fallback when the key is absent or holds another type.
  // An integer reads as a real, since a hand-written "5" means 5.0.
  int64_t get_integer(std::string_view section, std::string_view key, int64_t fallback) const;
  double get_real(std::string_view section, std::string_view key, double fallback) const;
  std::string get_string(std::string_view section, std::string_view key,
                         const std::string& fallback = {}) const;
  StringList get_string_list(std::string_view section, std::string_view key,
                             const StringList& fallback = {}) const;
  RealMap get_real_map(std::string_view section, std::string_view key,
                       const RealMap& fallback = {}) const;

  bool has_section(std::string_view section) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> section_keys(std::string_view section) const;
  void clear() { _sections.clear(); }

  // Replaces the content with the text's. Text that is not valid TOML leaves the content
  // empty and returns false. Keys of kinds this file does not hold (booleans, dates,
  // nested tables, mixed arrays) and values outside any section are skipped.
  bool parse(std::string_view text);
  std::string to_text() const;

  // As parse, from a file; a missing or unreadable file counts as a failure.
  bool load(const std::filesystem::path& path);
  // Writes the whole content to a temporary file in the same directory (creating the
  // directory when needed), flushes it to disk and renames it over the old file, so a
  // crash never leaves half a file. False when any of it fails (an empty path included);
  // the old file then stays.
  bool save(const std::filesystem::path& path) const;

 private:
  using Section = std::vector<std::pair<std::string, Value>>;
  Section* find_section(std::string_view section);
  const Section* find_section(std::string_view section) const;

  std::vector<std::pair<std::string, Section>> _sections;
};

}  // namespace engine
