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
// read back bit for bit, and read back by our own strict reader (ConfigReader). Files of
// the data directory are read and written through SavedFile.
class ConfigFile {
 public:
  // Settings files are tiny; anything larger is not one of ours.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

  using StringList = std::vector<std::string>;
  using RealMap = std::map<std::string, double>;
  // A value that reads but is of a kind the file does not hold (a boolean, an array or
  // table of other values): kept so its reader can repair it and say so, never written.
  struct Unread {
    bool operator==(const Unread&) const = default;
  };
  using Value = std::variant<int64_t, double, std::string, StringList, RealMap, Unread>;
  using Section = std::vector<std::pair<std::string, Value>>;
  using Sections = std::vector<std::pair<std::string, Section>>;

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

  // Replaces the content with the text's, as ConfigReader reads it: text it cannot read
  // leaves the content empty and returns false.
  bool parse(std::string_view text);
  std::string to_text() const;

  // As parse, from a file that the game only reads (a packaged one); a missing,
  // unreadable or oversized file counts as a failure.
  bool load(const std::filesystem::path& path);

 private:
  friend class ConfigReader;
  Section* find_section(std::string_view section);
  const Section* find_section(std::string_view section) const;

  Sections _sections;
};

}  // namespace engine
