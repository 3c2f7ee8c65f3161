#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.hpp"

namespace engine {

// A piece of text with one look; unset fields take the label's defaults.
struct RichTextSpan {
  std::string text;
  int font_size = 0;  // 0: the label's size
  std::optional<glm::vec4> color;
  bool bold = false;
  bool operator==(const RichTextSpan&) const = default;
};

// One line of the source (lines end at newlines), aligned as the tags around it say.
struct RichTextLine {
  std::vector<RichTextSpan> spans;
  HorizontalAlignment alignment = HorizontalAlignment::LEFT;
};

// Parses the bracket-tag markup: [center], [right], [b], [font_size=N] and [color=C],
// each closed by [/name]. A colour is #RGB, #RRGGBB, #RRGGBBAA or a name ("red",
// "white", ...). A tag that is unknown, malformed or closes nothing open stays as text.
// A line's alignment is the one in force where its text begins.
std::vector<RichTextLine> parse_rich_text(std::string_view markup);
// The text without its tags, lines joined by newlines.
std::string strip_rich_text(std::string_view markup);
std::optional<glm::vec4> parse_color(std::string_view text);

}  // namespace engine
