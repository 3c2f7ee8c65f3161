/*
 * Turns the program's arguments into an AppOptions and prints the same table of rows as help text
 * and as manual page entries. For each argument, parse finds the row by name or alias, read_value
 * checks and converts what follows the equals sign, and the row's apply function stores the
 * result. A row without apply passes its argument on unchanged in user_args. Errors are not
 * thrown: the first one ends the parsing and stays in the result's error text.
 */
#include "engine/platform/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace engine {
namespace {

using Value = CommandLineOption::Value;

std::string label(const CommandLineOption& row) {
  std::string text = row.name;
  if (row.value != Value::NONE) text += std::string("=") + row.value_name;
  if (row.alias) text += std::string(", ") + row.alias;
  return text;
}

// from_chars stops at the first character it cannot use, so "12abc" would read as 12; requiring
// the end of the text refuses it. Empty text, leading spaces and a plus sign fail too.
template <class T>
bool read_whole(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Compares whole words between the bars. For "dormant|fire" and "fire", the first bar is at 7,
// "dormant" differs, 8 characters go, and the rest, having no bar, is compared whole.
bool is_choice(std::string_view choices, std::string_view word) {
  while (true) {
    const size_t bar = choices.find('|');
    if (choices.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

// Reads text as the row's value; returns why it is not one, or an empty string.
std::string read_value(const CommandLineOption& row, std::string_view text, OptionValue& out) {
  out.text = std::string(text);
  switch (row.value) {
    case Value::NONE:
      return "takes no value";
    case Value::TEXT:
      if (!text.empty()) return "";
      return std::string(row.value_name) + " must not be empty";
    case Value::SECONDS:
      // from_chars also reads "inf" and "nan" as doubles, so isfinite is needed besides the lower
      // bound.
      if (read_whole(text, out.seconds) && std::isfinite(out.seconds) && out.seconds >= 0.0)
        return "";
      return std::string(row.value_name) + " must be a number of seconds, 0 or more";
    case Value::NUMBER:
      // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
      // wrapping to a huge number.
      if (read_whole(text, out.number) && out.number >= row.min && out.number <= row.max) return "";
      return std::string(row.value_name) + " must be a whole number from " +
             std::to_string(row.min) + " to " + std::to_string(row.max);
    case Value::SIZE: {
      const size_t x = text.find('x');
      int w = 0, h = 0;
      // "1280x720" splits at index 4 into 1280 and 720. A second x lands in the height text, which
      // read_whole then refuses; out.size is written only when both sides fit.
      if (x != std::string_view::npos && read_whole(text.substr(0, x), w) &&
          read_whole(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
          w <= CommandLineOption::MAX_SIDE && h <= CommandLineOption::MAX_SIDE) {
        out.size = {w, h};
        return "";
      }
      return std::string(row.value_name) + " must be two whole numbers from 1 to " +
             std::to_string(CommandLineOption::MAX_SIDE) + ", like 1280x720";
    }
    case Value::CHOICE:
      if (is_choice(row.value_name, text)) return "";
      return std::string("must be one of ") + row.value_name;
  }
  return "";
}

// Text as troff reads it literally: in an option's name every dash is a minus sign (so
// "--quit-after" can be searched and copied), in prose only one that starts a word or
// follows a dash; a backslash is escaped, and no line starts with a control character.
std::string troff_text(std::string_view text, bool option = false) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (option || i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' ||
                            text[i - 1] == '(')) {
      out += "\\-";
    } else {
      // troff takes a line that starts with a dot or an apostrophe as a request; the zero-width \&
      // in front makes it plain text.
      if ((c == '.' || c == '\'') && (i == 0 || text[i - 1] == '\n')) out += "\\&";
      out += c;
    }
  }
  return out;
}

}  // namespace

AppOptions AppOptions::parse(int argc, const char* const* argv, CommandLine table) {
  AppOptions o;
  bool after_separator = false;
  // Each refusal below sets error and continues, so this condition ends the loop and the first
  // error is the one kept.
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    // Only the first lone -- separates; a second one is looked up in the table like any other
    // argument.
    if (arg == "--" && !after_separator) {
      after_separator = true;
      continue;
    }
    // Splits at the first equals sign, so a value may hold more of them: "--data-dir=a=b" gives
    // "a=b". Without one, substr takes the whole argument as the name.
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto row = std::find_if(table.begin(), table.end(), [&](const CommandLineOption& r) {
      return name == r.name || (r.alias && name == r.alias);
    });
    if (row == table.end()) {
      o.error = "unknown " + std::string(after_separator ? "user argument " : "option ") +
                printable(arg) + " (--help lists them all)";
      continue;
    }
    if (row->apply && after_separator) {
      o.error = std::string(row->name) + " is an option of the program: it goes before the lone --";
      continue;
    }
    OptionValue value;
    if (equals == std::string_view::npos && row->value != Value::NONE) {
      o.error = std::string(row->name) + " needs a value: " + label(*row);
      continue;
    }
    // A flag given with an equals sign comes here as well, even with nothing after it, and
    // read_value refuses it.
    if (equals != std::string_view::npos) {
      if (std::string why = read_value(*row, arg.substr(equals + 1), value); !why.empty()) {
        o.error = printable(arg) + ": " + why;
        continue;
      }
    }
    if (row->apply)
      row->apply(o, value);
    else
      o.user_args.emplace_back(arg);
  }
  return o;
}

std::string AppOptions::printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // as unsigned they fall through and UTF-8 text stays readable.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string AppOptions::usage(CommandLine table) {
  constexpr size_t COLUMN = 24;
  std::string text = "Usage: dodgeroom [options] [-- user arguments]\nOptions:\n";
  auto add_rows = [&](bool program) {
    for (const CommandLineOption& row : table) {
      // Whether a row has an apply function decides its kind, so the two passes split the table
      // without overlap.
      if ((row.apply != nullptr) != program) continue;
      const std::string name = label(row);
      // Pads names of up to 22 characters to 24, so a name of 10 gets 14 spaces; longer ones get
      // two spaces and push their help text right.
      text += "  " + name + std::string(name.size() + 2 <= COLUMN ? COLUMN - name.size() : 2, ' ') +
              row.help + "\n";
    }
  };
  add_rows(true);
  text += "User arguments (after a lone --, or among the options):\n";
  add_rows(false);
  return text;
}

std::string AppOptions::manual_rows(CommandLine table, bool program) {
  std::string text;
  for (const CommandLineOption& row : table) {
    if ((row.apply != nullptr) != program) continue;
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in "literal" + string.
    text.append(".TP\n\\fB").append(troff_text(row.name, true)).append("\\fR");
    if (row.value != Value::NONE)
      text.append("=\\fI").append(troff_text(row.value_name)).append("\\fR");
    if (row.alias) text.append(", \\fB").append(troff_text(row.alias, true)).append("\\fR");
    text.append("\n").append(troff_text(row.help)).append("\n");
  }
  return text;
}

}  // namespace engine
