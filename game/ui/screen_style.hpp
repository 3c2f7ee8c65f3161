#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class PanelContainer;
class UiSystem;
class VBoxContainer;
class HBoxContainer;
}  // namespace engine

namespace game {

// The shared look of the game's screens and overlays. They are laid out in the units of a
// 1280x720 window, which the UI scales to fit the real window at every size: the texts
// read as well at 1080p as at 720p, and a resized window is followed at once.
class ScreenStyle {
 public:
  static constexpr glm::vec2 DESIGN_SIZE{1280.0f, 720.0f};
  // Small windows shrink the screens, no further than keeps the texts readable (a 640x360
  // window shows the layout of a 1024x576 one); large ones grow them.
  static constexpr float MIN_SCALE = 0.625f;
  static constexpr float MAX_SCALE = 2.0f;
  // The least room, in layout units, that every screen is laid out for without clipping:
  // a larger interface size stops where the window would leave less.
  static constexpr glm::vec2 SMALLEST_LAYOUT{852.0f, 480.0f};
  static inline const glm::vec4 TEXT{0.94f, 0.95f, 0.97f, 1.0f};
  static inline const glm::vec4 MUTED{0.72f, 0.76f, 0.84f, 1.0f};
  static inline const glm::vec4 HEADING{1.0f, 1.0f, 1.0f, 1.0f};
  static inline const glm::vec4 ACCENT{0.45f, 0.74f, 1.0f, 1.0f};
  static inline const glm::vec4 GOLD{1.0f, 0.86f, 0.45f, 1.0f};
  // The dimming behind a modal overlay.
  static inline const glm::vec4 BACKDROP{0.01f, 0.02f, 0.05f, 0.55f};

  // Makes the game's layout units those of the design window.
  static void lay_out_for_design(engine::UiSystem& ui);

  engine::Label* label(engine::Node& parent, const std::string& name, int font_size,
                       glm::vec4 color = TEXT, bool bold = false) const;
  engine::Button* button(engine::Node& parent, const std::string& name, const std::string& text,
                         int font_size = 20, glm::vec2 min_size = glm::vec2(0.0f)) const;
  engine::Button* toggle_button(engine::Node& parent, const std::string& name,
                                const std::string& text) const;
  // A rounded panel with roomy margins: translucent over the home screen's room, opaque
  // under an overlay's texts, so nothing behind shows through them.
  engine::PanelContainer* panel(engine::Node& parent, const std::string& name,
                                bool opaque = false) const;
  engine::VBoxContainer* column(engine::Node& parent, const std::string& name,
                                float separation) const;
  engine::HBoxContainer* row(engine::Node& parent, const std::string& name, float separation) const;
  // Empty room of a given height in a column.
  void gap(engine::Node& column, const std::string& name, float height) const;
  // A control filling its parent (or the window) that lets the pointer through.
  static void fill(engine::Control& control);
  // Makes `overlay` a hidden modal over the whole window: a dimmed "Backdrop" that takes
  // the pointer, and a centred opaque "Panel" whose column ("Layout") is returned.
  engine::VBoxContainer* modal(engine::Control& overlay, float separation) const;
};

}  // namespace game
