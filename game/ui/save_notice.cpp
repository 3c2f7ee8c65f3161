/*
 * Shows a failed save as a line of text near the bottom edge and hides it once a countdown,
 * restarted by each further failure, has run out.
 */
#include "game/ui/save_notice.hpp"

#include "engine/ui/panel.hpp"

namespace game {

SaveNotice::SaveNotice(std::string name) : Label(std::move(name)) {
  set_mouse_filter(engine::MouseFilter::IGNORE);
  add_theme_font_size_override("font_size", 20);
  add_theme_color_override("font_color", {1.0f, 0.55f, 0.45f, 1.0f});
  set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  set_anchors(0.5f, 1.0f, 0.5f, 1.0f);
  set_offsets(-420.0f, -92.0f, 420.0f, -64.0f);
  set_z_index(20);
  auto* backing = emplace_child<engine::Panel>("Backing");
  backing->set_mouse_filter(engine::MouseFilter::IGNORE);
  backing->set_z_index(-1);
  backing->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
  backing->set_offsets(-12.0f, -6.0f, 12.0f, 6.0f);
  hide();
}

void SaveNotice::report(const engine::SaveResult& saved) {
  if (saved) return;
  set_text("Records could not be saved: " + saved.failure);
  _left = SHOWN_SECONDS;
  show();
}

void SaveNotice::_process(double delta) {
  // Zero or less means that no countdown is running, so an idle notice stops here and hide() is
  // called just once, on the frame that uses up the time.
  if (_left <= 0.0) return;
  _left -= delta;
  if (_left <= 0.0) hide();
}

}  // namespace game
