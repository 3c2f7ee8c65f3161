#pragma once
#include "engine/ui/control.hpp"

namespace game {

// The hit's cue: a glow of colour along the screen's edges that fades out and then frees
// itself. It covers the whole screen and never takes the pointer.
class HitFlash : public engine::Control {
 public:
  static constexpr double DURATION = 0.45;
  // The edge band's width, as a share of the screen's shorter side.
  static constexpr float BAND_SHARE = 0.16f;
  static constexpr int BAND_STEPS = 12;

  HitFlash(glm::vec4 color, float peak_opacity, std::string name = "HitFlash");

  // The flash's opacity at `elapsed` seconds: full at once, fading to nothing at DURATION.
  static float opacity_at(double elapsed, float peak);
  float opacity() const { return opacity_at(_elapsed, _peak); }

 protected:
  void _process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  glm::vec4 _color;
  float _peak;
  double _elapsed = 0.0;
};

}  // namespace game
