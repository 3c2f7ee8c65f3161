#include "engine/resources/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

namespace engine {
namespace {

// Settings files are tiny; anything this large is not one of ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

bool is_bare_key(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t utf8_sequence_length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  size_t n = 0;
  uint32_t code = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, code = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return (overlong || surrogate || code > 0x10FFFF) ? 0 : n;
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
      const size_t n = utf8_sequence_length(text, i);
      out += n ? text.substr(i, n) : std::string_view("\xEF\xBF\xBD");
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
  if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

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

// Fills `out` and returns true for the kinds of value this file holds.
bool read_value(const toml::node& node, ConfigFile::Value& out) {
  if (auto v = node.as_integer()) {
    out = v->get();
    return true;
  }
  if (auto v = node.as_floating_point()) {
    out = v->get();
    return true;
  }
  if (auto v = node.as_string()) {
    out = v->get();
    return true;
  }
  if (auto array = node.as_array()) {
    ConfigFile::StringList list;
    for (const toml::node& item : *array) {
      auto s = item.as_string();
      if (!s) return false;
      list.push_back(s->get());
    }
    out = std::move(list);
    return true;
  }
  if (auto table = node.as_table()) {
    ConfigFile::RealMap map;
    for (const auto& [k, item] : *table) {
      if (auto i = item.as_integer()) {
        map[std::string(k.str())] = static_cast<double>(i->get());
      } else if (auto f = item.as_floating_point()) {
        map[std::string(k.str())] = f->get();
      } else {
        return false;
      }
    }
    out = std::move(map);
    return true;
  }
  return false;
}

// toml++ keeps keys sorted; the file's own order is what a reader expects back.
template <class Table>
std::vector<std::pair<std::string_view, const toml::node*>> in_source_order(const Table& table) {
  std::vector<std::pair<std::string_view, const toml::node*>> entries;
  for (const auto& [k, node] : table) entries.emplace_back(k.str(), &node);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const auto& sa = a.second->source().begin;
    const auto& sb = b.second->source().begin;
    return std::tie(sa.line, sa.column) < std::tie(sb.line, sb.column);
  });
  return entries;
}

void sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

ConfigFile::Section* ConfigFile::find_section(std::string_view section) {
  for (auto& [name, keys] : _sections)
    if (name == section) return &keys;
  return nullptr;
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view section) const {
  return const_cast<ConfigFile*>(this)->find_section(section);
}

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

std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* keys = find_section(section))
    for (const auto& [k, v] : *keys) names.push_back(k);
  return names;
}

bool ConfigFile::parse(std::string_view text) {
  clear();
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error&) {
    return false;
  }
  for (const auto& [section_name, section_node] : in_source_order(root)) {
    const toml::table* section = section_node->as_table();
    if (!section) continue;
    Section& keys = _sections.emplace_back(std::string(section_name), Section{}).second;
    for (const auto& [key, node] : in_source_order(*section)) {
      ConfigFile::Value value;
      if (read_value(*node, value)) keys.emplace_back(std::string(key), std::move(value));
    }
  }
  return true;
}

std::string ConfigFile::to_text() const {
  std::string out;
  for (const auto& [name, keys] : _sections) {
    if (!out.empty()) out += '\n';
    out += '[';
    write_key(out, name);
    out += "]\n";
    for (const auto& [key, value] : keys) {
      write_key(out, key);
      out += " = ";
      std::visit(ValueWriter{out}, value);
      out += '\n';
    }
  }
  return out;
}

bool ConfigFile::load(const std::filesystem::path& path) {
  clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > MAX_FILE_BYTES) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  return parse(text);
}

bool ConfigFile::save(const std::filesystem::path& path) const {
  if (path.empty()) return false;
  const std::filesystem::path dir = path.parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);

  std::string tmp = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0 && write_all(fd, to_text()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  sync_directory(dir);
  return true;
}

}  // namespace engine
