#pragma once
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {

// Text in the bracket-tag markup of rich_text.hpp, wrapped at word breaks to the
// label's width. With fit_content the label is as tall as its text.
class RichTextLabel : public Control {
 public:
  explicit RichTextLabel(std::string name = "RichTextLabel", std::string text = "");
  std::string_view theme_type() const override { return "RichTextLabel"; }

  const std::string& text() const { return _text; }
  void set_text(std::string markup);
  // The text without its tags.
  std::string get_parsed_text() const { return strip_rich_text(_text); }
  const std::vector<RichTextLine>& parsed_lines() const { return _lines; }
  bool fit_content() const { return _fit_content; }
  void set_fit_content(bool fit);
  bool autowrap() const { return _autowrap; }
  void set_autowrap(bool wrap);

  // One drawn piece of a row: text in one look at a place in the label.
  struct Piece {
    std::string text;
    glm::vec2 top_left;  // of the row's box, at the piece's x
    float baseline;      // from the label's top
    float size;
    glm::vec4 color;
    bool bold;
  };
  // The pieces as laid out at a width, and the height they take.
  std::vector<Piece> layout(float width, float* height = nullptr) const;

 protected:
  glm::vec2 _get_minimum_size() const override;
  bool _min_height_follows_width() const override { return _autowrap && _fit_content; }
  void _draw(Canvas& canvas) override;

 private:
  std::string _text;
  std::vector<RichTextLine> _lines;
  bool _fit_content = false;
  bool _autowrap = true;
};

}  // namespace engine
