/*
 * Splits a text into lines and draws them as one block aligned in the control's rectangle.
 * Measuring, drawing and lines() all go through lines_for(), so they agree on the breaks for a
 * given width. Changes to the text or wrapping queue a layout, while alignment is read only when
 * drawing.
 */
#include "engine/ui/label.hpp"

#include <algorithm>

#include "engine/ui/text_line.hpp"

namespace engine {

namespace {

// Returns at least one line: an empty text gives one empty line, and "a\n" gives "a" and an empty
// one. Height sums can thus subtract one from the count.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

// With 40 pixels free, 0 gives 0, 1 gives 20 and other values give 40. Negative space passes
// through, so centred text that is too long sticks out equally on both sides.
float aligned(float free_space, int alignment) {
  return alignment == 0 ? 0.0f : alignment == 1 ? free_space * 0.5f : free_space;
}

}  // namespace

Label::Label(std::string name, std::string text)
    : Control(std::move(name)), _text(std::move(text)) {
  set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  queue_layout();
}

void Label::set_autowrap(bool wrap) {
  _autowrap = wrap;
  queue_layout();
}

std::vector<std::string> Label::lines_for(float width) const {
  Font* font = get_theme_font();
  // Without a font or a width yet there is nothing to wrap against, so only newlines split the
  // text.
  if (_autowrap && font && width > 0.0f)
    return font->wrap(_text, static_cast<float>(get_theme_font_size()), width);
  return split_lines(_text);
}

std::vector<std::string> Label::lines() const {
  return lines_for(size().x);
}

glm::vec2 Label::_get_minimum_size() const {
  Font* font = get_theme_font();
  if (!font || _text.empty()) return glm::vec2(0.0f);
  const float px = static_cast<float>(get_theme_font_size());
  const auto ls = lines_for(size().x);
  float width = 0.0f;
  // A wrapped label reports width 0, since its width comes from the layout and its height from
  // that width.
  if (!_autowrap)
    for (const auto& l : ls) width = std::max(width, font->measure_width(l, px));
  const float spacing = get_theme_constant("line_spacing");
  // Spacing goes between lines only: 3 lines of 20 with spacing 4 need 68.
  const float height = ls.size() * font->line_height(px) + (ls.size() - 1) * spacing;
  return {width, height};
}

void Label::_draw(Canvas& canvas) {
  const TextStyle style = TextStyle::of(*this);
  if (!style.font) return;
  const glm::vec2 box = size();
  const auto ls = lines_for(box.x);
  const float line_h = style.font->line_height(style.size);
  const float spacing = get_theme_constant("line_spacing");
  const float total = ls.size() * line_h + (ls.size() - 1) * spacing;
  // The block is placed vertically once; each line is then aligned horizontally by its own width.
  float y = aligned(box.y - total, static_cast<int>(_v_align));
  for (const auto& l : ls) {
    const float w = style.font->measure_width(l, style.size);
    draw_text_line(canvas, style, l, {aligned(box.x - w, static_cast<int>(_h_align)), y});
    y += line_h + spacing;
  }
}

}  // namespace engine
