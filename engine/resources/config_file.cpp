/*
 * Keeps typed settings in named sections, looks them up with fallbacks, and writes them out as
 * TOML text. Sections and keys are searched linearly and keep their order of insertion, which is
 * also the order of the output. The getters go through get_value() and give the fallback when the
 * section or key is missing or the type does not fit. Reading is left to ConfigReader, which fills
 * this object.
 */
#include "engine/resources/config_file.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/resources/config_reader.hpp"
#include "engine/resources/file_text.hpp"
#include "engine/resources/utf8.hpp"

namespace engine {
namespace {

// Only ASCII letters, digits, '_' and '-' may stand unquoted in TOML. An empty key needs quotes,
// and so does "a.b", which would otherwise read as b inside a.
bool is_bare_key(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// A TOML basic string. Bytes that are not UTF-8 become U+FFFD, so one odd name can
// never make the whole file unreadable.
void write_string(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else if (c >= 0x80) {
      const size_t n = utf8::sequence_length(text, i);
      out += n ? text.substr(i, n) : std::string_view("\xEF\xBF\xBD");
      // An invalid byte is skipped alone, so the text after it is kept: 'a', 0xFF, 'b' becomes
      // 'a', U+FFFD, 'b'.
      i += n ? n : 1;
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

void write_key(std::string& out, std::string_view key) {
  if (is_bare_key(key)) {
    out += key;
  } else {
    write_string(out, key);
  }
}

// The shortest text that reads back as the same double, marked as a real for TOML.
void write_real(std::string& out, double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  const std::string_view text(buf, result.ptr - buf);
  out += text;
  // 3.0 is printed as "3", which would read back as an integer, so ".0" is added. A point or an
  // exponent already marks a real, and the 'n' catches inf and nan, which must stay as they are.
  if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

// Writes the value part of a line, with one overload for each type that a Value can hold. Unread
// writes nothing, so to_text() has to skip such keys before writing their names.
struct ValueWriter {
  std::string& out;
  void operator()(int64_t v) const { out += std::to_string(v); }
  void operator()(double v) const { write_real(out, v); }
  void operator()(const std::string& text) const { write_string(out, text); }
  void operator()(const ConfigFile::StringList& list) const {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += ", ";
      write_string(out, list[i]);
    }
    out += ']';
  }
  void operator()(const ConfigFile::Unread&) const {}
  // Written as an inline table on one line, such as { a = 1.0, b = 2.5 }, with its keys quoted
  // where needed.
  void operator()(const ConfigFile::RealMap& map) const {
    if (map.empty()) {
      out += "{}";
      return;
    }
    out += "{ ";
    bool first = true;
    for (const auto& [k, v] : map) {
      if (!first) out += ", ";
      first = false;
      write_key(out, k);
      out += " = ";
      write_real(out, v);
    }
    out += " }";
  }
};

}  // namespace

// The pointer leads into _sections itself, which lets set_value() edit in place; null means there
// is no such section.
ConfigFile::Section* ConfigFile::find_section(std::string_view section) {
  for (auto& [name, keys] : _sections)
    if (name == section) return &keys;
  return nullptr;
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view section) const {
  return const_cast<ConfigFile*>(this)->find_section(section);
}

// An existing key keeps its place and may change type; a new key or section goes to the end.
void ConfigFile::set_value(const std::string& section, const std::string& key, Value value) {
  Section* keys = find_section(section);
  if (!keys) keys = &_sections.emplace_back(section, Section{}).second;
  for (auto& [k, v] : *keys) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  keys->emplace_back(key, std::move(value));
}

const ConfigFile::Value* ConfigFile::get_value(std::string_view section,
                                               std::string_view key) const {
  const Section* keys = find_section(section);
  if (!keys) return nullptr;
  for (const auto& [k, v] : *keys)
    if (k == key) return &v;
  return nullptr;
}

// Reals are not converted: a stored 2.0 yields the fallback, not 2.
int64_t ConfigFile::get_integer(std::string_view section, std::string_view key,
                                int64_t fallback) const {
  const Value* v = get_value(section, key);
  const int64_t* i = v ? std::get_if<int64_t>(v) : nullptr;
  return i ? *i : fallback;
}

double ConfigFile::get_real(std::string_view section, std::string_view key, double fallback) const {
  const Value* v = get_value(section, key);
  if (!v) return fallback;
  if (const double* d = std::get_if<double>(v)) return *d;
  // A whole number written without a point is accepted as a real, so 3 gives 3.0.
  if (const int64_t* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
  return fallback;
}

std::string ConfigFile::get_string(std::string_view section, std::string_view key,
                                   const std::string& fallback) const {
  const Value* v = get_value(section, key);
  const std::string* text = v ? std::get_if<std::string>(v) : nullptr;
  return text ? *text : fallback;
}

ConfigFile::StringList ConfigFile::get_string_list(std::string_view section, std::string_view key,
                                                   const StringList& fallback) const {
  const Value* v = get_value(section, key);
  const StringList* list = v ? std::get_if<StringList>(v) : nullptr;
  return list ? *list : fallback;
}

ConfigFile::RealMap ConfigFile::get_real_map(std::string_view section, std::string_view key,
                                             const RealMap& fallback) const {
  const Value* v = get_value(section, key);
  const RealMap* map = v ? std::get_if<RealMap>(v) : nullptr;
  return map ? *map : fallback;
}

bool ConfigFile::has_section(std::string_view section) const {
  return find_section(section) != nullptr;
}

std::vector<std::string> ConfigFile::sections() const {
  std::vector<std::string> names;
  for (const auto& [name, keys] : _sections) names.push_back(name);
  return names;
}

// Includes keys whose value is Unread, although to_text() leaves those out. An unknown section
// gives an empty list.
std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* keys = find_section(section))
    for (const auto& [k, v] : *keys) names.push_back(k);
  return names;
}

// The reader's result tests true when reading failed, hence the negation.
bool ConfigFile::parse(std::string_view text) { return !ConfigReader::read(text, *this); }

std::string ConfigFile::to_text() const {
  std::string out;
  for (const auto& [name, keys] : _sections) {
    // A blank line goes before every section but the first.
    if (!out.empty()) out += '\n';
    out += '[';
    // Section names follow the rules for keys, so "a.b" is quoted and remains one name.
    write_key(out, name);
    out += "]\n";
    for (const auto& [key, value] : keys) {
      if (std::holds_alternative<Unread>(value)) continue;
      write_key(out, key);
      out += " = ";
      std::visit(ValueWriter{out}, value);
      out += '\n';
    }
  }
  return out;
}

bool ConfigFile::load(const std::filesystem::path& path) {
  // Clearing comes first, so a file that cannot be read does not leave the earlier settings
  // behind.
  clear();
  const FileText file = FileText::read(path, MAX_FILE_BYTES);
  return file.status == FileText::OK && parse(file.text);
}

}  // namespace engine
