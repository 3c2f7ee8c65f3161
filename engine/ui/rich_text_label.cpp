/*
 * Shows parsed markup as rows of text pieces that may differ in size, colour and weight.
 * set_text() parses once into _lines; layout() breaks those into positioned pieces for a given
 * width. Both the minimum size and the drawing call layout() afresh, so no placed pieces are
 * stored that could go stale when the size or theme changes.
 */
#include "engine/ui/rich_text_label.hpp"

#include <algorithm>

#include "engine/ui/text_line.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

RichTextLabel::RichTextLabel(std::string name, std::string text) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::IGNORE);
  set_text(std::move(text));
}

void RichTextLabel::set_text(std::string markup) {
  // While _lines is empty even an equal text is parsed, so a label constructed with an empty text
  // still gets its one empty line.
  if (markup == _text && !_lines.empty()) return;
  _text = std::move(markup);
  _lines = parse_rich_text(_text);
  queue_layout();
}

void RichTextLabel::set_fit_content(bool fit) {
  _fit_content = fit;
  queue_layout();
}

void RichTextLabel::set_autowrap(bool wrap) {
  _autowrap = wrap;
  queue_layout();
}

// Returns pieces in the label's own coordinates and, if asked, the total height. A width of zero
// or less turns wrapping off. Without a UI system there are no fonts, and the result is empty.
std::vector<RichTextLabel::Piece> RichTextLabel::layout(float width, float* height) const {
  std::vector<Piece> out;
  float y = 0.0f;
  auto* ui = ui_system();
  if (!ui) {
    if (height) *height = 0.0f;
    return out;
  }
  const float base_size = static_cast<float>(get_theme_font_size());
  const glm::vec4 base_color = get_theme_color("font_color");
  const float spacing = get_theme_constant("line_spacing");
  const bool wrap = _autowrap && width > 0.0f;
  Font& regular = ui->fonts().font(FontStyle::REGULAR);
  Font& bold = ui->fonts().font(FontStyle::BOLD);

  // A run of only spaces or only other characters; its span pointer leads into _lines, which
  // doesn't change during the call.
  struct Token {
    std::string text;
    const RichTextSpan* span;
    bool space;
  };
  for (const auto& line : _lines) {
    // Split into words and spaces, each keeping its span's look.
    std::vector<Token> tokens;
    for (const auto& span : line.spans) {
      size_t i = 0;
      while (i < span.text.size()) {
        const bool space = span.text[i] == ' ';
        size_t j = i;
        while (j < span.text.size() && (span.text[j] == ' ') == space) ++j;
        // For example, "hi  you" becomes "hi", two spaces as one token, and "you".
        tokens.push_back(Token{span.text.substr(i, j - i), &span, space});
        i = j;
      }
    }
    // Fill rows greedily; spaces at the start of a wrapped row are dropped.
    size_t t = 0;
    bool first_row = true;
    // Runs at least once, so an empty line still takes up a row, at the base font's height.
    do {
      std::vector<Piece> row;
      float x = 0.0f, ascent = 0.0f, line_h = 0.0f;
      if (tokens.empty()) line_h = regular.line_height(base_size);
      bool row_has_word = false;
      for (; t < tokens.size(); ++t) {
        const Token& tk = tokens[t];
        // Only wrapped rows lose their leading spaces; on the first row they remain as
        // indentation.
        if (tk.space && !first_row && row.empty()) continue;
        const float size =
            tk.span->font_size > 0 ? static_cast<float>(tk.span->font_size) : base_size;
        Font& font = tk.span->bold ? bold : regular;
        const float w = font.measure_width(tk.text, size);
        // At width 100, a word of 30 at x = 80 ends the row and is taken up again by the next one.
        // The first word of a row is accepted even if it is too wide, otherwise the loop would
        // never get past it.
        if (wrap && row_has_word && !tk.space && x + w > width) break;
        ascent = std::max(ascent, font.ascent(size));
        line_h = std::max(line_h, font.line_height(size));
        const glm::vec4 color = tk.span->color.value_or(base_color);
        // Neighbours with the same look become one piece, so fewer runs are measured and drawn.
        if (!row.empty() && row.back().size == size && row.back().color == color &&
            row.back().bold == tk.span->bold) {
          row.back().text += tk.text;
        } else {
          // Only x is known yet; the top and the baseline wait until the row's tallest ascent is
          // found.
          row.push_back(Piece{tk.text, {x, 0.0f}, 0.0f, size, color, tk.span->bold});
        }
        x += w;
        if (!tk.space) row_has_word = true;
      }
      first_row = false;
      // Trailing spaces take no room when aligning.
      float row_w = x;
      if (!row.empty()) {
        const Piece& last = row.back();
        const size_t kept = last.text.find_last_not_of(' ');
        const std::string trimmed =
            kept == std::string::npos ? std::string() : last.text.substr(0, kept + 1);
        Font& font = last.bold ? bold : regular;
        row_w = last.top_left.x + font.measure_width(trimmed, last.size);
      }
      const float free_space = width - row_w;
      // For a row 60 wide in a width of 100, centring shifts by 20 and right alignment by 40.
      const float shift = line.alignment == HorizontalAlignment::CENTER  ? free_space * 0.5f
                          : line.alignment == HorizontalAlignment::RIGHT ? free_space
                                                                         : 0.0f;
      for (auto& p : row) {
        // A row wider than the label, or a layout at width 0, would shift to the left; the clamp
        // keeps it at the left edge.
        p.top_left = {p.top_left.x + std::max(shift, 0.0f), y};
        // One baseline serves the row: with ascents of 16 and 24 it lies at y + 24, and the
        // smaller piece is drawn from y + 8.
        p.baseline = y + ascent;
        out.push_back(std::move(p));
      }
      y += line_h + spacing;
    } while (t < tokens.size());
  }
  // Takes off the spacing added after the last row: two rows of 20 with spacing 4 reach 48 and
  // give 44.
  if (height) *height = std::max(0.0f, y - spacing);
  return out;
}

glm::vec2 RichTextLabel::_get_minimum_size() const {
  // With wrapping on and no fitting, neither axis depends on the text, so the layout is skipped.
  if (!_fit_content && _autowrap) return glm::vec2(0.0f);
  float h = 0.0f;
  // An unwrapped label is laid out at width 0, which leaves rows unshifted, so the width below
  // measures the text alone.
  const auto pieces = layout(_autowrap ? size().x : 0.0f, &h);
  float w = 0.0f;
  if (!_autowrap) {
    auto* ui = ui_system();
    // Pieces exist only if layout() found a UI system, so ui is not null inside this loop.
    for (const auto& p : pieces)
      w = std::max(w, p.top_left.x + ui->fonts()
                                         .font(p.bold ? FontStyle::BOLD : FontStyle::REGULAR)
                                         .measure_width(p.text, p.size));
  }
  return {w, _fit_content ? h : 0.0f};
}

void RichTextLabel::_draw(Canvas& canvas) {
  auto* ui = ui_system();
  if (!ui) return;
  TextStyle base = TextStyle::of(*this);
  for (const auto& p : layout(size().x)) {
    // Each piece replaces the font, size and colour; the remaining style is the label's own.
    TextStyle s = base;
    s.font = &ui->fonts().font(p.bold ? FontStyle::BOLD : FontStyle::REGULAR);
    s.size = p.size;
    s.color = p.color;
    // Rows put pieces of different sizes on one baseline.
    draw_text_line(canvas, s, p.text, {p.top_left.x, p.baseline - s.font->ascent(p.size)});
  }
}

}  // namespace engine
