#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class PanelContainer;
class SceneTree;
class VBoxContainer;
class HBoxContainer;
}  // namespace engine

namespace game {

// The shared look of the game's screens and overlays: laid out for a 1280x720 window and
// grown with the window's height, so the texts read as well at 1080p as at 720p.
class ScreenStyle {
 public:
  static constexpr float DESIGN_HEIGHT = 720.0f;
  // Small windows shrink the screens a little so they still fit; large ones grow them.
  static constexpr float MIN_SCALE = 0.75f;
  static constexpr float MAX_SCALE = 2.0f;
  static inline const glm::vec4 TEXT{0.94f, 0.95f, 0.97f, 1.0f};
  static inline const glm::vec4 MUTED{0.72f, 0.76f, 0.84f, 1.0f};
  static inline const glm::vec4 HEADING{1.0f, 1.0f, 1.0f, 1.0f};
  static inline const glm::vec4 ACCENT{0.45f, 0.74f, 1.0f, 1.0f};
  static inline const glm::vec4 GOLD{1.0f, 0.86f, 0.45f, 1.0f};
  // The dimming behind a modal overlay.
  static inline const glm::vec4 BACKDROP{0.01f, 0.02f, 0.05f, 0.55f};

  explicit ScreenStyle(float scale) : _scale(scale) {}
  // The scale for the tree's current window (1 without a UI).
  static ScreenStyle for_tree(const engine::SceneTree& tree);

  float scale() const { return _scale; }
  float px(float design_pixels) const;
  int font(int design_size) const;

  engine::Label* label(engine::Node& parent, const std::string& name, int font_size,
                       glm::vec4 color = TEXT, bool bold = false) const;
  engine::Button* button(engine::Node& parent, const std::string& name, const std::string& text,
                         int font_size = 20, glm::vec2 min_size = glm::vec2(0.0f)) const;
  engine::Button* toggle_button(engine::Node& parent, const std::string& name,
                                const std::string& text) const;
  // A rounded translucent panel with roomy margins.
  engine::PanelContainer* panel(engine::Node& parent, const std::string& name) const;
  engine::VBoxContainer* column(engine::Node& parent, const std::string& name,
                                float separation) const;
  engine::HBoxContainer* row(engine::Node& parent, const std::string& name, float separation) const;
  // Empty room of a given height in a column.
  void gap(engine::Node& column, const std::string& name, float height) const;
  // A control filling its parent (or the window) that lets the pointer through.
  static void fill(engine::Control& control);
  // Makes `overlay` a hidden modal over the whole window: a dimmed "Backdrop" that takes
  // the pointer, and a centred panel whose column ("Layout") is returned.
  engine::VBoxContainer* modal(engine::Control& overlay, float separation) const;

 private:
  float _scale;
};

}  // namespace game
