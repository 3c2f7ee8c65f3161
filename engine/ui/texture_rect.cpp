/*
 * Draws a texture in the control's rectangle according to a stretch mode. place works out the
 * target rectangle and the part of the texture to show from sizes alone, and _draw hands both to
 * the canvas. The texture and the expand flag decide the minimum size, so changing either queues a
 * layout.
 */
#include "engine/ui/texture_rect.hpp"

#include <algorithm>

namespace engine {

TextureRect::TextureRect(std::string name, std::shared_ptr<Texture> texture)
    : Control(std::move(name)), _texture(std::move(texture)) {}

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  queue_layout();
}

void TextureRect::set_expand(bool expand) {
  _expand = expand;
  queue_layout();
}

glm::vec2 TextureRect::_get_minimum_size() const {
  if (_expand || !_texture) return glm::vec2(0.0f);
  return {static_cast<float>(_texture->width()), static_cast<float>(_texture->height())};
}

void TextureRect::place(StretchMode mode, glm::vec2 picture, glm::vec2 box, Rect2& rect,
                        Rect2& uv) {
  uv = Rect2(0.0f, 0.0f, 1.0f, 1.0f);
  // The whole picture over the whole box is what SCALE uses and the other modes adjust. A picture
  // without area keeps it, which avoids dividing by zero below.
  rect = Rect2(glm::vec2(0.0f), box);
  if (picture.x <= 0.0f || picture.y <= 0.0f) return;
  switch (mode) {
    case StretchMode::SCALE:
      break;
    case StretchMode::KEEP:
      rect.size = picture;
      break;
    case StretchMode::KEEP_CENTERED:
      rect = Rect2((box - picture) * 0.5f, picture);
      break;
    case StretchMode::KEEP_ASPECT:
    case StretchMode::KEEP_ASPECT_CENTERED: {
      // The smaller ratio fits both sides: 200x100 in a 100x100 box gives 0.5, a size of 100x50,
      // and centred a top edge at 25.
      const float s = std::min(box.x / picture.x, box.y / picture.y);
      const glm::vec2 size = picture * s;
      rect = Rect2(mode == StretchMode::KEEP_ASPECT ? glm::vec2(0.0f) : (box - size) * 0.5f, size);
      break;
    }
    case StretchMode::KEEP_ASPECT_COVERED: {
      // Fills the box and crops the picture's overflow evenly.
      const float s = std::max(box.x / picture.x, box.y / picture.y);
      // The same picture covers the box at scale 1, so half its width shows, from u 0.25 to 0.75.
      const glm::vec2 shown = box / (picture * s);
      uv = Rect2((glm::vec2(1.0f) - shown) * 0.5f, shown);
      break;
    }
  }
}

void TextureRect::_draw(Canvas& canvas) {
  if (!_texture) return;
  Rect2 rect, uv;
  place(_stretch, {static_cast<float>(_texture->width()), static_cast<float>(_texture->height())},
        size(), rect, uv);
  canvas.draw_texture(*_texture, rect, Canvas::WHITE, uv);
}

}  // namespace engine
