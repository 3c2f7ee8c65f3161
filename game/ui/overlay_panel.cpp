/*
 * Runs the shared behaviour of a modal overlay and builds its node tree. build_overlay creates the
 * parts under fixed names, and _ready later finds them by those names, so the two have to agree.
 * While the overlay is visible, each frame refreshes its texts and then refits the scrolling part.
 * The buttons, the backdrop and the cancel action emit back_pressed without hiding anything, so
 * the host answers the signal with close().
 */
#include "game/ui/overlay_panel.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/screen_style.hpp"

namespace game {

OverlayPanel::OverlayPanel(std::string name) : engine::Control(std::move(name)) {}

void OverlayPanel::_ready() {
  _panel = _find<engine::Control>("Panel");
  _scroll = _find<engine::Control>("Scroll");
  _rows = _find<engine::Control>("Rows");
  // CloseButton exists only if build_overlay was asked for one, so a name that finds nothing is
  // skipped.
  for (const char* name : {"BackButton", "CloseButton"})
    if (auto* b = _find<engine::Button>(name))
      b->pressed.connect(*this, [this] { back_pressed.emit(); });
  if (auto* backdrop = _find<engine::Control>("Backdrop"))
    backdrop->gui_input.connect(*this, [this](engine::InputEvent& e) { _on_backdrop_input(e); });
}

void OverlayPanel::_on_backdrop_input(engine::InputEvent& event) {
  const auto* mouse = event.as<engine::InputEventMouseButton>();
  const auto* touch = event.as<engine::InputEventScreenTouch>();
  // Releases and the other mouse buttons fall through unhandled.
  const bool left_press = mouse && mouse->pressed && mouse->button == engine::MouseButton::LEFT;
  if (left_press || (touch && touch->pressed)) {
    event.handled = true;
    back_pressed.emit();
  }
}

void OverlayPanel::_gui_input(engine::InputEvent& event) {
  if (event.is_action_pressed("ui_cancel", tree().input().map())) {
    accept_event(event);
    back_pressed.emit();
  }
}

engine::Control* OverlayPanel::_initial_focus() const {
  return _find<engine::Button>("BackButton");
}

void OverlayPanel::open() {
  // The texts are written while the overlay is still hidden, so it does not appear with old ones,
  // and _fit_scroll then measures the rows with their new texts.
  _on_open();
  show();
  _fit_scroll();
  if (engine::Control* first = _initial_focus()) first->grab_focus();
}

void OverlayPanel::close() {
  hide();
}

void OverlayPanel::_process(double /*delta*/) {
  if (!visible()) return;
  _refresh();
  _fit_scroll();
}

void OverlayPanel::_fit_scroll() {
  if (!_panel || !_scroll || !_rows) return;
  const engine::UiSystem* ui = ui_system();
  if (!ui) return;
  const float scroll_height = _scroll->custom_minimum_size().y;
  // The panel's minimum height includes the scroll's current one, so the difference is what
  // header, button and margins need. With a panel of 500, a scroll of 300 and a viewport of 720,
  // chrome is 200 and room is 720 - 24 - 200 = 496: rows of 600 get 496, rows of 250 get 250.
  const float chrome = _panel->combined_minimum_size().y - scroll_height;
  const float room = ui->viewport_size().y - 2.0f * WINDOW_MARGIN - chrome;
  // In a very low window room can be negative; the height then stops at zero.
  const float wanted = std::max(0.0f, std::min(_rows->combined_minimum_size().y, room));
  if (wanted != scroll_height)
    _scroll->set_custom_minimum_size({_scroll->custom_minimum_size().x, wanted});
}

engine::VBoxContainer* build_overlay(OverlayPanel& overlay, const std::string& title, float width,
                                     float row_separation, bool close_button) {
  const ScreenStyle st;
  auto* layout = st.modal(overlay, 12);
  auto* header = st.row(*layout, "Header", 12);
  auto* caption = st.label(*header, "TitleLabel", 28, ScreenStyle::HEADING, true);
  caption->set_text(title);
  caption->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
  caption->set_vertical_alignment(engine::VerticalAlignment::CENTER);
  caption->set_horizontal_alignment(close_button ? engine::HorizontalAlignment::LEFT
                                                 : engine::HorizontalAlignment::CENTER);
  if (close_button) st.button(*header, "CloseButton", "\xE2\x9C\x95", 20, {44, 44});

  auto* scroll = layout->emplace_child<engine::ScrollContainer>("Scroll");
  // The height follows the rows and the window (_fit_scroll); the width is the overlay's.
  scroll->set_custom_minimum_size({width, 0.0f});
  auto* rows = st.column(*scroll, "Rows", row_separation);
  rows->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);

  auto* back = st.button(*layout, "BackButton", "Back", 20, {200, 46});
  back->set_size_flags_horizontal(engine::Control::SIZE_SHRINK_CENTER);
  return rows;
}

}  // namespace game
