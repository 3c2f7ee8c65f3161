/*
 * Creates the styled controls that screens and overlays are put together from. The factory helpers
 * add a child to the given parent, set its sizes, colours or spacing, and return a pointer to that
 * child for further changes; it lives in the parent, so the caller does not delete it. modal
 * combines fill, panel and column into the frame that build_overlay then fills.
 */
#include "game/ui/screen_style.hpp"

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/center_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

void ScreenStyle::lay_out_for_design(engine::UiSystem& ui) {
  ui.set_design_size(DESIGN_SIZE, MIN_SCALE, MAX_SCALE);
}

engine::Label* ScreenStyle::label(engine::Node& parent, const std::string& name, int font_size,
                                  glm::vec4 color, bool bold) const {
  auto* l = parent.emplace_child<engine::Label>(name);
  l->add_theme_font_size_override("font_size", font_size);
  l->add_theme_color_override("font_color", color);
  if (bold) l->add_theme_font_override("font", engine::FontStyle::BOLD);
  return l;
}

engine::Button* ScreenStyle::button(engine::Node& parent, const std::string& name,
                                    const std::string& text, int font_size,
                                    glm::vec2 min_size) const {
  auto* b = parent.emplace_child<engine::Button>(name, text);
  b->add_theme_font_size_override("font_size", font_size);
  b->set_custom_minimum_size({min_size.x, min_size.y});
  b->set_focus_mode(engine::FocusMode::ALL);
  return b;
}

engine::Button* ScreenStyle::toggle_button(engine::Node& parent, const std::string& name,
                                           const std::string& text) const {
  // With no minimum width of their own, toggle buttons in one row share its width through the
  // expand flag.
  auto* b = button(parent, name, text, 18, {0.0f, 40.0f});
  b->set_toggle_mode(true);
  b->set_size_flags_horizontal(engine::Control::SIZE_EXPAND_FILL);
  return b;
}

engine::PanelContainer* ScreenStyle::panel(engine::Node& parent, const std::string& name,
                                           bool opaque) const {
  auto* p = parent.emplace_child<engine::PanelContainer>(name);
  // This is a local copy of the theme's box: what is not set below keeps the theme's value, and
  // the override applies to this panel alone.
  engine::StyleBox box = p->get_theme_stylebox("panel");
  box.bg_color = {0.06f, 0.07f, 0.11f, opaque ? 1.0f : 0.86f};
  box.border_color = {1.0f, 1.0f, 1.0f, 0.10f};
  box.corner_radius = 16.0f;
  box.shadow_color = {0.0f, 0.0f, 0.0f, 0.35f};
  box.shadow_offset = {0.0f, 6.0f};
  box.set_margins(30.0f, 24.0f);
  p->add_theme_stylebox_override("panel", box);
  return p;
}

engine::VBoxContainer* ScreenStyle::column(engine::Node& parent, const std::string& name,
                                           float separation) const {
  auto* c = parent.emplace_child<engine::VBoxContainer>(name);
  c->set_separation(separation);
  return c;
}

engine::HBoxContainer* ScreenStyle::row(engine::Node& parent, const std::string& name,
                                        float separation) const {
  auto* r = parent.emplace_child<engine::HBoxContainer>(name);
  r->set_separation(separation);
  return r;
}

void ScreenStyle::gap(engine::Node& column, const std::string& name, float height) const {
  auto* g = column.emplace_child<engine::Control>(name);
  // The zero width keeps a gap from widening its column.
  g->set_custom_minimum_size({0.0f, height});
  g->set_mouse_filter(engine::MouseFilter::IGNORE);
}

void ScreenStyle::fill(engine::Control& control) {
  control.set_anchors_preset(engine::LayoutPreset::FULL_RECT);
  control.set_offsets(0.0f, 0.0f, 0.0f, 0.0f);
  control.set_mouse_filter(engine::MouseFilter::IGNORE);
}

engine::VBoxContainer* ScreenStyle::modal(engine::Control& overlay, float separation) const {
  // fill makes the overlay itself ignore the pointer; its Backdrop is the part that takes presses.
  fill(overlay);
  overlay.hide();
  // The Backdrop is added before Center so that it lies beneath the panel.
  auto* backdrop = overlay.emplace_child<engine::ColorRect>("Backdrop", BACKDROP);
  backdrop->set_anchors_preset(engine::LayoutPreset::FULL_RECT);
  backdrop->set_mouse_filter(engine::MouseFilter::STOP);
  auto* center = overlay.emplace_child<engine::CenterContainer>("Center");
  // Center covers the whole window above the Backdrop. Because fill lets the pointer through, a
  // press beside the panel still reaches the Backdrop, which OverlayPanel turns into a request to
  // go back.
  fill(*center);
  return column(*panel(*center, "Panel", true), "Layout", separation);
}

}  // namespace game
