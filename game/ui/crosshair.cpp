/*
 * Draws a centred cross of four bars around a dot, with sizes taken from the constants so that the
 * control's box just holds the outlined shape.
 */
#include "game/ui/crosshair.hpp"

#include "engine/ui/canvas.hpp"

namespace game {

Crosshair::Crosshair(std::string name) : Control(std::move(name)) {
  // Half the box is 4 + 9 + 1.5 = 14.5 units, so the box is 29 wide and the up arm's outline
  // starts exactly at its top edge.
  set_mouse_filter(engine::MouseFilter::IGNORE);
  // Centred on the window whatever its size.
  const float half = GAP + ARM_LENGTH + OUTLINE;
  set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
  set_offsets(-half, -half, half, half);
}

void Crosshair::_draw(engine::Canvas& canvas) {
  const glm::vec2 c = size() * 0.5f;
  const float w = ARM_WIDTH * 0.5f;
  const engine::Rect2 arms[] = {
      {c.x - w, c.y - GAP - ARM_LENGTH, ARM_WIDTH, ARM_LENGTH},  // up
      {c.x - w, c.y + GAP, ARM_WIDTH, ARM_LENGTH},               // down
      {c.x - GAP - ARM_LENGTH, c.y - w, ARM_LENGTH, ARM_WIDTH},  // left
      {c.x + GAP, c.y - w, ARM_LENGTH, ARM_WIDTH},               // right
  };
  // Outlines go first, since a later one would darken a bar already filled. The dot's outline has
  // radius 2.5, just where the arms' outlines end (4 - 1.5).
  for (const engine::Rect2& r : arms)
    canvas.draw_rect(engine::Rect2(r.position - glm::vec2(OUTLINE), r.size + glm::vec2(2 * OUTLINE)),
                     EDGE);
  for (const engine::Rect2& r : arms) canvas.draw_rect(r, FILL);
  canvas.draw_circle(c, 1.0f + OUTLINE, EDGE);
  canvas.draw_circle(c, 1.0f, FILL);
}

}  // namespace game
