/*
 * Turns bracket-tag markup into lines of styled spans in one pass. Text gathers in a current
 * style, opening tags push the previous look on a stack, and closing tags bring it back. Pending
 * text must be flushed into a span before the look changes, or it would take on the new one. Tags
 * that are refused are added as ordinary text.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace engine {

namespace {

// Holds 0xRRGGBB without alpha; parse_color() makes these colours opaque.
struct NamedColor {
  const char* name;
  uint32_t rgb;
};

constexpr NamedColor NAMED[] = {
    {"white", 0xFFFFFF},  {"black", 0x000000}, {"gray", 0x808080}, {"grey", 0x808080},
    {"red", 0xFF0000},    {"green", 0x00FF00}, {"blue", 0x0000FF}, {"yellow", 0xFFFF00},
    {"orange", 0xFFA500}, {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF}, {"magenta", 0xFF00FF},
    {"purple", 0xA020F0}, {"pink", 0xFFC0CB},  {"lime", 0x32CD32}, {"gold", 0xFFD700},
    {"silver", 0xC0C0C0}, {"navy", 0x000080},  {"teal", 0x008080}, {"crimson", 0xDC143C},
};

// Gives 0 to 15 for either letter case, and -1 for other characters.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An entry of the open-tag stack, holding the look from before the tag took effect.
struct Open {
  std::string name;
  // What the tag changed, to restore on close.
  int font_size;
  std::optional<glm::vec4> color;
  bool bold;
  HorizontalAlignment alignment;
};

}  // namespace

// Accepts hex digits in either case, but names must match in lower case. Anything else gives null,
// which makes a colour tag stay as text.
std::optional<glm::vec4> parse_color(std::string_view s) {
  if (!s.empty() && s[0] == '#') {
    s.remove_prefix(1);
    std::vector<int> d;
    for (char c : s) {
      const int v = hex_digit(c);
      if (v < 0) return std::nullopt;
      d.push_back(v);
    }
    // Multiplying by 17 doubles a hex digit: in #F80, 15 becomes 255 and 8 becomes 136, the same
    // as #FF8800.
    if (d.size() == 3)
      return glm::vec4(d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f);
    if (d.size() != 6 && d.size() != 8) return std::nullopt;
    // Alpha starts at 1 and is replaced only when there are eight digits; a pair "80" gives 8 * 16
    // + 0 = 128.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < d.size() / 2; ++i)
      c[static_cast<int>(i)] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    return c;
  }
  for (const auto& n : NAMED) {
    if (s == n.name)
      return glm::vec4(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f,
                       (n.rgb & 0xFF) / 255.0f, 1.0f);
  }
  return std::nullopt;
}

std::vector<RichTextLine> parse_rich_text(std::string_view markup) {
  std::vector<RichTextLine> lines(1);
  std::vector<Open> stack;
  RichTextSpan style;  // the current look; text accumulates in style.text
  HorizontalAlignment alignment = HorizontalAlignment::LEFT;
  bool line_started = false;

  // Moves the gathered text into the current line. A span that looks like the one before is joined
  // to it, so "a[b][/b]b" yields a single span "ab".
  auto flush = [&] {
    if (style.text.empty()) return;
    auto& spans = lines.back().spans;
    RichTextSpan span = style;
    style.text.clear();
    if (!spans.empty()) {
      auto& last = spans.back();
      if (last.font_size == span.font_size && last.color == span.color && last.bold == span.bold) {
        last.text += span.text;
        return;
      }
    }
    spans.push_back(std::move(span));
  };
  auto add_text = [&](std::string_view t) {
    if (t.empty()) return;
    // The first text of a line fixes its alignment; tags later in the line affect only the lines
    // after it.
    if (!line_started) {
      lines.back().alignment = alignment;
      line_started = true;
    }
    style.text += t;
  };
  // Applies an opening tag; false when it is not one.
  auto open_tag = [&](std::string_view name, std::string_view arg, bool has_arg) {
    // Captured before any change and pushed only if the tag is accepted, so a refused tag leaves
    // no trace.
    Open o{std::string(name), style.font_size, style.color, style.bold, alignment};
    if (name == "center" && !has_arg) {
      // Alignment belongs to the line and not to the span, so no flush is needed here.
      alignment = HorizontalAlignment::CENTER;
    } else if (name == "right" && !has_arg) {
      alignment = HorizontalAlignment::RIGHT;
    } else if (name == "left" && !has_arg) {
      alignment = HorizontalAlignment::LEFT;
    } else if (name == "b" && !has_arg) {
      flush();
      style.bold = true;
    } else if (name == "font_size" && has_arg) {
      int size = 0;
      auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
      // The whole argument must be a positive number: "12px" stops early and is refused, as is one
      // that overflows.
      if (ec != std::errc() || p != arg.data() + arg.size() || size <= 0) return false;
      flush();
      style.font_size = size;
    } else if (name == "color" && has_arg) {
      auto c = parse_color(arg);
      if (!c) return false;
      flush();
      style.color = c;
    } else {
      return false;
    }
    stack.push_back(std::move(o));
    return true;
  };
  auto close_tag = [&](std::string_view name) {
    // Searches from the innermost tag, so nested tags of one name close in the right order.
    auto it =
        std::find_if(stack.rbegin(), stack.rend(), [&](const Open& o) { return o.name == name; });
    if (it == stack.rend()) return false;
    flush();
    // Closing a tag closes whatever was opened inside it too.
    const Open restore = *it;
    // next(it).base() is the forward position of the found entry itself, so it goes along with
    // those above it. In "[b][color=red]x[/b]" both tags end, and a later "[/color]" stays as
    // text.
    stack.erase(std::next(it).base(), stack.end());
    style.font_size = restore.font_size;
    style.color = restore.color;
    style.bold = restore.bold;
    alignment = restore.alignment;
    return true;
  };

  size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c == '\n') {
      flush();
      // A line without text takes the alignment in force at its end.
      if (!line_started) lines.back().alignment = alignment;
      lines.emplace_back();
      line_started = false;
      ++i;
      continue;
    }
    if (c == '[') {
      const size_t close = markup.find(']', i + 1);
      // A tag may not contain another "[": in "[[b]" the first bracket becomes text and "[b]" is
      // still read as a tag.
      const size_t next_open = markup.find('[', i + 1);
      if (close != std::string_view::npos &&
          (next_open == std::string_view::npos || next_open > close)) {
        std::string_view tag = markup.substr(i + 1, close - i - 1);
        bool ok;
        if (!tag.empty() && tag[0] == '/') {
          ok = close_tag(tag.substr(1));
        } else {
          // Splits at the first "="; without one, the whole tag is the name.
          const size_t eq = tag.find('=');
          ok = open_tag(tag.substr(0, eq),
                        eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1),
                        eq != std::string_view::npos);
        }
        if (ok) {
          i = close + 1;
          continue;
        }
      }
    }
    // Searching from i + 1 takes a refused "[" as text and ensures that the loop moves forward.
    const size_t end = std::min(markup.find_first_of("[\n", i + 1), markup.size());
    add_text(markup.substr(i, end - i));
    i = end;
  }
  // Tags still open at the end need no closing; only the last text has to be stored.
  flush();
  if (!line_started) lines.back().alignment = alignment;
  return lines;
}

// Works on the parsed result, so brackets that are not valid tags remain in the output.
std::string strip_rich_text(std::string_view markup) {
  std::string out;
  bool first = true;
  for (const auto& line : parse_rich_text(markup)) {
    if (!first) out += '\n';
    first = false;
    for (const auto& s : line.spans) out += s.text;
  }
  return out;
}

}  // namespace engine
