/*
 * Turns the text of a settings file into a ConfigFile's sections by recursive descent over one
 * string view. ConfigReader::read empties the target and runs Reader::read_all, which goes line by
 * line: a header opens a section, and a key line passes through read_key_value to read_value,
 * which picks the string, number, array or table reader by the first character. Readers start at
 * _pos and leave it just past what they took, so they chain without rewinding. A fault at any
 * depth throws Failure, which ends the pass and comes back to the caller as a ConfigReadError.
 */
#include "engine/resources/config_reader.hpp"

#include <charconv>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "engine/resources/config_file.hpp"
#include "engine/resources/utf8.hpp"

namespace engine {
namespace {

constexpr int END = -1;

struct Failure {
  ConfigReadError error;
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_bare_key_char(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' || c == '-';
}

// Tab may stand in strings and comments. END is -1 and so counts as a control character here;
// callers test for the end first.
bool is_control(int c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

int hex_digit(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass over the text; the first fault throws a Failure with its line.
class Reader {
 public:
  Reader(std::string_view text, ConfigFile::Sections& sections) : _text(text), _sections(sections) {}

  void read_all() {
    if (_text.starts_with("\xEF\xBB\xBF")) _pos = 3;
    std::unordered_set<std::string> section_names;
    std::unordered_set<std::string> keys_seen;
    ConfigFile::Section* section = nullptr;
    while (true) {
      skip_blanks();
      const int c = peek();
      if (c == END) break;
      if (c == '#' || c == '\n' || c == '\r') {
        end_line();
      } else if (c == '[') {
        ++_pos;
        if (peek() == '[') fail("arrays of tables are not read");
        skip_blanks();
        std::string name = read_key();
        skip_blanks();
        if (peek() == '.') fail("dotted section names are not read");
        expect(']', "a section name must end with ']'");
        if (!section_names.insert(name).second) fail("a section appears twice");
        end_line();
        // Growing the vector can move the earlier sections, so the pointer is taken afresh from
        // each new one and nothing else may add to _sections while it is in use.
        section = &_sections.emplace_back(std::move(name), ConfigFile::Section{}).second;
        keys_seen.clear();
      } else {
        // Keys before the first header go through the same reading and duplicate check, so a fault
        // among them still fails the whole text.
        auto [key, value] = read_key_value(keys_seen, 0);
        end_line();
        // Keys before the first section are not part of any record.
        if (section) section->emplace_back(std::move(key), std::move(value));
      }
    }
  }

 private:
  // The cast matters: with a signed char the byte 0xFF would read as -1 and pass for END.
  int peek(size_t ahead = 0) const {
    return _pos + ahead < _text.size() ? static_cast<unsigned char>(_text[_pos + ahead]) : END;
  }

  [[noreturn]] void fail(const char* what) const { throw Failure{{_line, what}}; }

  void expect(char c, const char* what) {
    if (peek() != c) fail(what);
    ++_pos;
  }

  void skip_blanks() {
    while (peek() == ' ' || peek() == '\t') ++_pos;
  }

  // Consumes a line break; false when there is none here.
  bool take_newline() {
    // A '\r' alone is no line break; read_all hands it to end_line, which then fails.
    if (peek() == '\n') {
      ++_pos;
    } else if (peek() == '\r' && peek(1) == '\n') {
      _pos += 2;
    } else {
      return false;
    }
    ++_line;
    return true;
  }

  // Consumes one UTF-8 sequence of a string or a comment into `out` (when given).
  void take_utf8(std::string* out) {
    // A length of 0 must fail here: _pos would otherwise stand still and the callers' loops would
    // never end.
    const size_t n = utf8::sequence_length(_text, _pos);
    if (n == 0) fail("the text is not UTF-8");
    if (out) out->append(_text.substr(_pos, n));
    _pos += n;
  }

  void skip_comment() {
    ++_pos;  // '#'
    for (int c = peek(); c != END && c != '\n' && c != '\r'; c = peek()) {
      if (is_control(c)) fail("a control character in a comment");
      if (c >= 0x80) {
        take_utf8(nullptr);
      } else {
        ++_pos;
      }
    }
  }

  // The rest of a line after a value or a section name: blanks, a comment, the break.
  void end_line() {
    skip_blanks();
    if (peek() == '#') skip_comment();
    // The end of the text also ends a line, so the last one needs no break.
    if (peek() != END && !take_newline()) fail("unexpected text after the value");
  }

  // Inside an array, values may stand on lines of their own between comments.
  void skip_blanks_and_lines() {
    while (true) {
      skip_blanks();
      if (peek() == '#') skip_comment();
      if (!take_newline()) return;
    }
  }

  std::string read_key() {
    const int c = peek();
    if (c == '"' || c == '\'') return read_string();
    const size_t start = _pos;
    while (is_bare_key_char(peek())) ++_pos;
    if (_pos == start) fail("expected a key");
    return std::string(_text.substr(start, _pos - start));
  }

  // "key = value", the key not yet among `seen`.
  std::pair<std::string, ConfigFile::Value> read_key_value(
      std::unordered_set<std::string>& seen, int depth) {
    std::string key = read_key();
    // The sections and tables being filled are not searched for the key; this set is the duplicate
    // check, and it keeps the cost per key constant on average.
    if (!seen.insert(key).second) fail("a key appears twice");
    skip_blanks();
    if (peek() == '.') fail("dotted keys are not read");
    expect('=', "expected '=' after a key");
    skip_blanks();
    return {std::move(key), read_value(depth)};
  }

  uint32_t read_hex(int digits) {
    uint32_t code = 0;
    for (int i = 0; i < digits; ++i) {
      const int d = hex_digit(peek());
      if (d < 0) fail("a \\u escape needs hexadecimal digits");
      // Eight digits fill the 32 bits exactly, so the code cannot overflow. For 00E9 it runs 0, 0,
      // 14, then 14 * 16 + 9 = 233.
      code = code * 16 + static_cast<uint32_t>(d);
      ++_pos;
    }
    // Surrogate halves are refused even when two escapes would form a pair; such a character needs
    // the eight-digit form.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      fail("an escape that is not a Unicode character");
    return code;
  }

  void read_escape(std::string& out) {
    ++_pos;  // '\'
    const int c = peek();
    // At the end of the text this steps past the size, but the default case throws before anything
    // more is read.
    ++_pos;
    switch (c) {
      case 'b': out += '\b'; return;
      case 't': out += '\t'; return;
      case 'n': out += '\n'; return;
      case 'f': out += '\f'; return;
      case 'r': out += '\r'; return;
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case 'u': utf8::append(out, read_hex(4)); return;
      case 'U': utf8::append(out, read_hex(8)); return;
      default: fail("an unknown escape in a string");
    }
  }

  // A basic string ("...", with escapes) or a literal one ('...', without), on one line.
  std::string read_string() {
    const int quote = peek();
    // An empty string has two quotes in a row, so it takes three to fail here.
    if (peek(1) == quote && peek(2) == quote) fail("multi-line strings are not read");
    ++_pos;
    std::string out;
    while (true) {
      const int c = peek();
      if (c == END || c == '\n' || c == '\r') fail("a string is not closed on its line");
      if (c == quote) break;
      if (c == '\\' && quote == '"') {
        read_escape(out);
      } else if (is_control(c)) {
        fail("a control character in a string");
      } else if (c >= 0x80) {
        take_utf8(&out);
      } else {
        out += static_cast<char>(c);
        ++_pos;
      }
    }
    ++_pos;
    return out;
  }

  // Digits with single underscores between them; a leading zero only where allowed.
  void read_digits(bool leading_zero_allowed) {
    if (!is_digit(peek())) fail("expected a value");
    // "0" and "0.5" pass, "05" and "0_5" fail. Fractions and exponents allow the zero, as in
    // "1.05" or "1e05".
    if (!leading_zero_allowed && peek() == '0' && (is_digit(peek(1)) || peek(1) == '_'))
      fail("a number with a leading zero");
    ++_pos;
    while (true) {
      if (peek() == '_') {
        ++_pos;
        if (!is_digit(peek())) fail("'_' must stand between digits");
      } else if (!is_digit(peek())) {
        return;
      }
      ++_pos;
    }
  }

  ConfigFile::Value read_number() {
    const size_t start = _pos;
    if (peek() == '+' || peek() == '-') ++_pos;
    bool is_real = false;
    // The sign is already taken, so "-inf" and "+nan" come this way too.
    if (_text.substr(_pos).starts_with("inf") || _text.substr(_pos).starts_with("nan")) {
      _pos += 3;
      is_real = true;
    } else {
      read_digits(false);
      if (peek() == '.') {
        ++_pos;
        read_digits(true);
        is_real = true;
      }
      if (peek() == 'e' || peek() == 'E') {
        ++_pos;
        if (peek() == '+' || peek() == '-') ++_pos;
        read_digits(true);
        is_real = true;
      }
    }
    // A number must end at something that may follow a value. This is what turns away "0x10" and
    // "1979-05-27", whose first digits read well by themselves.
    const int next = peek();
    if (!(next == END || next == ' ' || next == '\t' || next == '\n' || next == '\r' ||
          next == '#' || next == ',' || next == ']' || next == '}'))
      fail("not a number this file holds");

    std::string digits;
    // from_chars takes neither underscores nor a leading '+', so "+1_000" becomes "1000" and
    // "2e+3" becomes "2e3".
    for (char c : _text.substr(start, _pos - start))
      if (c != '_' && c != '+') digits += c;
    const char* first = digits.data();
    const char* last = first + digits.size();
    // Out of its type's range, a number keeps its size as a real (infinite past a real's),
    // so that its reader can tell a count past the largest from nonsense.
    const auto as_large_real = [&digits] { return std::strtod(digits.c_str(), nullptr); };
    if (is_real) {
      double v = 0.0;
      if (std::from_chars(first, last, v).ec != std::errc()) return as_large_real();
      return v;
    }
    int64_t v = 0;
    // 9223372036854775807 still fits and stays an integer; one more is out of range and comes back
    // as a real of about 9.22e18.
    if (std::from_chars(first, last, v).ec != std::errc()) return as_large_real();
    return v;
  }

  ConfigFile::Value read_array(int depth) {
    ++_pos;  // '['
    ConfigFile::StringList strings;
    bool any = false;
    while (true) {
      skip_blanks_and_lines();
      // Tested before each item, so both "[]" and a comma after the last item are accepted, while
      // "[,]" fails in read_value.
      if (peek() == ']') break;
      ConfigFile::Value item = read_value(depth);
      any = true;
      if (auto* text = std::get_if<std::string>(&item)) strings.push_back(std::move(*text));
      skip_blanks_and_lines();
      if (peek() == ',') {
        ++_pos;
      } else if (peek() != ']') {
        fail("expected ',' or ']' in an array");
      }
    }
    ++_pos;
    // [1, "a"] keeps "a" and [1, 2] becomes Unread, but an empty array is a real, empty list. The
    // flag tells the last two apart.
    if (any && strings.empty()) return ConfigFile::Unread{};
    return strings;
  }

  ConfigFile::Value read_table(int depth) {
    ++_pos;  // '{'
    skip_blanks();
    ConfigFile::RealMap numbers;
    // Holds the keys of dropped items as well, which numbers does not, so {a = true, a = 1} is
    // still refused as a duplicate.
    std::unordered_set<std::string> keys;
    if (peek() == '}') {
      ++_pos;
      return numbers;
    }
    while (true) {
      auto [key, item] = read_key_value(keys, depth);
      if (const auto* i = std::get_if<int64_t>(&item)) {
        numbers.emplace(std::move(key), static_cast<double>(*i));
      } else if (const auto* d = std::get_if<double>(&item)) {
        numbers.emplace(std::move(key), *d);
      }
      skip_blanks();
      if (peek() == '}') break;
      expect(',', "expected ',' or '}' in an inline table");
      // Unlike in an array, a key must follow the comma, and on the same line: skip_blanks does
      // not cross line breaks.
      skip_blanks();
    }
    ++_pos;
    if (numbers.empty()) return ConfigFile::Unread{};
    return numbers;
  }

  // Unread for a well-formed value of a kind the file does not hold.
  ConfigFile::Value read_value(int depth) {
    const int c = peek();
    if (c == '"' || c == '\'') return read_string();
    if (c == '[' || c == '{') {
      // Bounds the recursion, so a long run of '[' cannot exhaust the stack. The depth starts at 0
      // for a section's key: eight nested brackets are read and the ninth fails.
      if (depth >= ConfigReader::MAX_DEPTH) fail("values nest too deeply");
      return c == '[' ? read_array(depth + 1) : read_table(depth + 1);
    }
    for (std::string_view word : {"true", "false"}) {
      if (_text.substr(_pos).starts_with(word)) {
        // Text stuck to the word, as in "truex", is left for the caller, which finds no line end,
        // comma or bracket there and fails.
        _pos += word.size();
        return ConfigFile::Unread{};
      }
    }
    if (c == '+' || c == '-' || c == 'i' || c == 'n' || is_digit(c)) return read_number();
    fail("expected a value");
  }

  std::string_view _text;
  ConfigFile::Sections& _sections;
  size_t _pos = 0;
  // Raised by take_newline alone; a reader that stepped over a break by itself would throw off the
  // line that fail reports.
  int _line = 1;
};

}  // namespace

std::optional<ConfigReadError> ConfigReader::read(std::string_view text, ConfigFile& out) {
  out.clear();
  try {
    // Reader appends straight into the private sections, which ConfigReader may reach as a friend
    // of ConfigFile.
    Reader(text, out._sections).read_all();
  } catch (const Failure& failure) {
    // Drops the sections read before the fault, so no caller sees half a file.
    out.clear();
    return failure.error;
  }
  return std::nullopt;
}

}  // namespace engine
