/*
 * Puts the words of a starting voice line on a band at the bottom and takes them down by a
 * countdown. The constructor builds the band hidden and connects to line_started. That signal
 * fills the label, shows the band and sets _remaining, which _process then lowers by frame time
 * until the band hides. The band's visibility is the record of whether a line is up.
 */
#include "game/ui/caption_bar.hpp"

#include <algorithm>

#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/audio/voice_over.hpp"
#include "game/game_state/player_settings.hpp"
#include "game/ui/screen_style.hpp"

namespace game {
namespace {

// In design units: clear of the touch stick and buttons at the bottom corners.
constexpr float SIDE_RESERVE = 240.0f;
constexpr float BOTTOM_MARGIN = 16.0f;
const glm::vec4 BAND_COLOR{0.0f, 0.0f, 0.0f, 0.78f};

}  // namespace

CaptionBar::CaptionBar(VoiceOver& voice, const GameOptions& options)
    : CanvasLayer("Captions", LAYER), _options(options) {
  process_mode = engine::ProcessMode::PAUSABLE;
  _band = emplace_child<engine::PanelContainer>("CaptionBand");
  engine::StyleBox box = _band->get_theme_stylebox("panel");
  box.bg_color = BAND_COLOR;
  box.corner_radius = 8.0f;
  box.set_margins(20.0f, 10.0f);
  _band->add_theme_stylebox_override("panel", box);
  _band->set_mouse_filter(engine::MouseFilter::IGNORE);
  _band->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  // Top and bottom offsets are equal, so the band starts with no height, 16 units above the
  // screen's bottom edge. Growing towards BEGIN makes wrapped text push it upwards, not off the
  // screen.
  _band->set_offsets(SIDE_RESERVE, -BOTTOM_MARGIN, -SIDE_RESERVE, -BOTTOM_MARGIN);
  _band->set_grow(engine::GrowDirection::BOTH, engine::GrowDirection::BEGIN);
  _label = ScreenStyle().label(*_band, "CaptionLabel", FONT_SIZE);
  _label->set_mouse_filter(engine::MouseFilter::IGNORE);
  _label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  _label->set_autowrap(true);
  _band->hide();
  voice.line_started.connect(
      *this, [this](const std::string& words, double length) { _show(words, length); });
}

double CaptionBar::shown_for(double clip_length) {
  // A clip of 0.4 s gives 0.9, so the minimum of 1.5 s wins; one of 3 s stays 3.5 s.
  return std::max(MIN_SECONDS, clip_length + HOLD_SECONDS);
}

std::string CaptionBar::shown_text() const {
  return _band->visible() ? _label->text() : std::string();
}

void CaptionBar::_show(const std::string& words, double clip_length) {
  // A line without words also takes down the line before it, so old words don't stand under a new
  // voice.
  if (!_options.captions || words.empty()) return _hide();
  _label->set_text(words);
  _band->show();
  _remaining = shown_for(clip_length);
}

void CaptionBar::_hide() {
  _band->hide();
  _remaining = 0.0;
}

void CaptionBar::_process(double delta) {
  if (!_band->visible()) return;
  _remaining -= delta;
  // Switched off while a line is up: gone at once.
  if (_remaining <= 0.0 || !_options.captions) _hide();
}

}  // namespace game
