/*
 * Fades a coloured edge glow by elapsed time: _process adds up the seconds and asks for removal at
 * DURATION, while _draw works out the opacity from the same clock.
 */
#include "game/ui/hit_flash.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"

namespace game {

HitFlash::HitFlash(glm::vec4 color, float peak_opacity, std::string name)
    : Control(std::move(name)), _color(color), _peak(peak_opacity) {
  set_mouse_filter(engine::MouseFilter::IGNORE);
  set_anchors_preset(engine::LayoutPreset::FULL_RECT);
  set_z_index(20);
}

float HitFlash::opacity_at(double elapsed, float peak) {
  // Clamping keeps late frames at 0 rather than letting the square rise again. Halfway, at 0.225
  // s, left is 0.5 and the opacity a quarter of the peak.
  const float left = 1.0f - static_cast<float>(std::clamp(elapsed / DURATION, 0.0, 1.0));
  return peak * left * left;
}

void HitFlash::_process(double delta) {
  _elapsed += delta;
  if (_elapsed >= DURATION) queue_free();
}

void HitFlash::_draw(engine::Canvas& canvas) {
  const float alpha = opacity();
  if (alpha <= 0.0f) return;
  // Nested outlines, densest at the edge: a soft band without a texture.
  const glm::vec2 s = size();
  // On a 1920 by 1080 screen the band is 172.8 units and each of the 12 steps 14.4.
  const float band = std::min(s.x, s.y) * BAND_SHARE;
  const float step = band / BAND_STEPS;
  for (int i = 0; i < BAND_STEPS; ++i) {
    const float inset = step * static_cast<float>(i);
    const float fade = 1.0f - static_cast<float>(i) / BAND_STEPS;
    glm::vec4 c = _color;
    // Replaces the alpha of the given colour. The outermost outline has the full opacity, the
    // innermost (1/12) squared of it.
    c.a = alpha * fade * fade;
    canvas.draw_rect_outline(engine::Rect2(glm::vec2(inset), s - glm::vec2(2.0f * inset)), c, step);
  }
}

}  // namespace game
