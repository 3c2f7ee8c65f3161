#pragma once
#include <memory>

#include "engine/resources/texture.hpp"
#include "engine/ui/control.hpp"

namespace engine {

// A picture in a rectangle. Without expand its minimum size is the picture's size.
class TextureRect : public Control {
 public:
  enum class StretchMode {
    SCALE,
    KEEP,
    KEEP_CENTERED,
    KEEP_ASPECT,
    KEEP_ASPECT_CENTERED,
    KEEP_ASPECT_COVERED
  };

  explicit TextureRect(std::string name = "TextureRect",
                       std::shared_ptr<Texture> texture = nullptr);
  std::string_view theme_type() const override { return "TextureRect"; }

  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void set_texture(std::shared_ptr<Texture> texture);
  StretchMode stretch_mode() const { return _stretch; }
  void set_stretch_mode(StretchMode mode) { _stretch = mode; }
  bool expand() const { return _expand; }
  void set_expand(bool expand);

  // Where the picture goes in a box of `box` size and which part of it shows (uv 0..1).
  static void place(StretchMode mode, glm::vec2 picture, glm::vec2 box, Rect2& rect, Rect2& uv);

 protected:
  glm::vec2 _get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _texture;
  StretchMode _stretch = StretchMode::SCALE;
  bool _expand = false;
};

}  // namespace engine
