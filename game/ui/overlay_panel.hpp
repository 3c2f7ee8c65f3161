#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/ui/find_named.hpp"

namespace engine {
class Button;
class VBoxContainer;
}  // namespace engine

namespace game {

// What every overlay that a player leaves again shares: a dimmed "Backdrop" over the
// window, an opaque "Panel" centred on it with a "Header" (its "TitleLabel" and, where the
// builder puts one, a "CloseButton"), the overlay's "Rows" in a "Scroll" that is as tall
// as the rows or as the window leaves, and a "BackButton" below. Back, Close, Escape, a
// controller's B and a press on the backdrop all ask to go back; closing is the host's
// business. Names inside are the overlay's own (a lookup from outside does not enter it).
class OverlayPanel : public engine::Control, public NameScope {
 public:
  // The room kept free between the panel and the window's edges, in layout units.
  static constexpr float WINDOW_MARGIN = 12.0f;

  engine::Signal<> back_pressed;

  // Writes the texts, shows the overlay and gives the focus to its first control.
  void open();
  void close();

 protected:
  explicit OverlayPanel(std::string name);

  void _ready() override;
  void _process(double delta) override;
  // The cancel key or button (Escape, B) of whatever inside has the focus means back.
  void _gui_input(engine::InputEvent& event) override;

  // Called by open(); by default the same as a frame's refresh.
  virtual void _on_open() { _refresh(); }
  // Each frame while the overlay shows: the texts that may change under it.
  virtual void _refresh() {}
  // Where the focus goes at open(); BackButton by default.
  virtual engine::Control* _initial_focus() const;

  template <class T>
  T* _find(std::string_view name) const {
    return find_named<T>(*this, name);
  }

 private:
  void _on_backdrop_input(engine::InputEvent& event);
  // The scrolling part as tall as its rows, or as the window leaves beside the rest.
  void _fit_scroll();

  engine::Control* _panel = nullptr;
  engine::Control* _scroll = nullptr;
  engine::Control* _rows = nullptr;
};

// Builds the parts above into a hidden `overlay`, the scrolling part `width` layout units
// wide; returns the column that takes its rows.
engine::VBoxContainer* build_overlay(OverlayPanel& overlay, const std::string& title, float width,
                                     float row_separation, bool close_button = false);

}  // namespace game
