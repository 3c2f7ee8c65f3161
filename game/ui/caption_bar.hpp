#pragma once
#include <string>

#include "engine/ui/canvas_layer.hpp"

namespace engine {
class Label;
class PanelContainer;
}  // namespace engine

namespace game {

struct GameOptions;
class VoiceOver;

// The captions: while a voice line plays, its words at the bottom of the screen on a dark
// band, in the interface's font, when the player has captions on. It belongs to the
// services, not to a scene, so a line's words stay through a restart or a scene switch, and
// it is pausable, so a paused line keeps its words up until it goes on.
class CaptionBar : public engine::CanvasLayer {
 public:
  static constexpr int LAYER = 50;  // over the HUD, under the contact overlay
  static constexpr int FONT_SIZE = 28;
  // Long enough to read a short line; a longer one stays a moment past its end.
  static constexpr double MIN_SECONDS = 1.5;
  static constexpr double HOLD_SECONDS = 0.5;

  CaptionBar(VoiceOver& voice, const GameOptions& options);

  // How long the words of a clip of that length stay up.
  static double shown_for(double clip_length);

  // The words now up; empty when the band is hidden.
  std::string shown_text() const;
  engine::PanelContainer* band() const { return _band; }

 protected:
  void _process(double delta) override;

 private:
  void _show(const std::string& words, double clip_length);
  void _hide();

  const GameOptions& _options;
  engine::PanelContainer* _band = nullptr;
  engine::Label* _label = nullptr;
  double _remaining = 0.0;
};

}  // namespace game
