/*
 * Stores theme values in four maps, one per kind of value, and fills in the built-in look. Setters
 * and getters build the same "type/name" key, and a getter that misses on the control's type tries
 * the entry with an empty type. default_theme puts shared values under that empty type and then
 * adds what Button and ScrollContainer need of their own.
 */
#include "engine/ui/theme.hpp"

namespace engine {

namespace {

// A rounded face with a thin border and a drop shadow below it.
StyleBox face(glm::vec4 bg, glm::vec4 border, float radius, float shadow_drop, float shadow_alpha) {
  StyleBox s;
  s.bg_color = bg;
  s.border_color = border;
  s.border_width = 1.0f;
  s.corner_radius = radius;
  s.shadow_color = {0.0f, 0.0f, 0.0f, shadow_alpha};
  s.shadow_offset = {0.0f, shadow_drop};
  return s;
}

}  // namespace

// Gives "Button/font_color" for a typed entry and "/font_color" for a default.
std::string Theme::key(std::string_view type, std::string_view name) {
  std::string k(type);
  k += '/';
  k += name;
  return k;
}

// An entry of the type itself wins. With the default theme, font_size for "Button" misses
// "Button/font_size" and gets 20 from "/font_size". The value is returned as a copy, and nullopt
// means that neither entry exists, leaving the fallback to the caller.
template <class T>
std::optional<T> Theme::find(const Table<T>& table, std::string_view type, std::string_view name) {
  if (auto it = table.find(key(type, name)); it != table.end()) return it->second;
  if (auto it = table.find(key("", name)); it != table.end()) return it->second;
  return std::nullopt;
}

void Theme::set_color(std::string_view type, std::string_view name, glm::vec4 value) {
  _colors[key(type, name)] = value;
}
void Theme::set_font_size(std::string_view type, std::string_view name, int value) {
  _font_sizes[key(type, name)] = value;
}
void Theme::set_constant(std::string_view type, std::string_view name, float value) {
  _constants[key(type, name)] = value;
}
void Theme::set_stylebox(std::string_view type, std::string_view name, const StyleBox& value) {
  _styleboxes[key(type, name)] = value;
}

std::optional<glm::vec4> Theme::color(std::string_view type, std::string_view name) const {
  return find(_colors, type, name);
}
std::optional<int> Theme::font_size(std::string_view type, std::string_view name) const {
  return find(_font_sizes, type, name);
}
std::optional<float> Theme::constant(std::string_view type, std::string_view name) const {
  return find(_constants, type, name);
}
std::optional<StyleBox> Theme::stylebox(std::string_view type, std::string_view name) const {
  return find(_styleboxes, type, name);
}

Theme Theme::default_theme() {
  Theme t;
  const glm::vec4 text(0.94f, 0.95f, 0.97f, 1.0f);
  const glm::vec4 accent(0.27f, 0.56f, 0.98f, 1.0f);
  t.set_font_size("", "font_size", 20);
  t.set_color("", "font_color", text);
  // Types without an entry of their own inherit this. That is why Button has to store a shadow
  // with alpha 0: leaving the entry out would bring this one back.
  t.set_color("", "font_shadow_color", {0.0f, 0.0f, 0.0f, 0.55f});
  t.set_constant("", "shadow_offset_x", 1.0f);
  t.set_constant("", "shadow_offset_y", 2.0f);
  t.set_constant("", "line_spacing", 2.0f);
  t.set_constant("", "separation", 10.0f);

  // Buttons draw no shadow under their text: the face gives the contrast.
  t.set_color("Button", "font_shadow_color", {0.0f, 0.0f, 0.0f, 0.0f});
  t.set_color("Button", "font_hover_color", {1.0f, 1.0f, 1.0f, 1.0f});
  t.set_color("Button", "font_pressed_color", {1.0f, 1.0f, 1.0f, 1.0f});
  t.set_color("Button", "font_focus_color", text);
  t.set_color("Button", "font_disabled_color", {0.62f, 0.64f, 0.7f, 0.55f});
  StyleBox normal =
      face({0.15f, 0.17f, 0.23f, 0.88f}, {1.0f, 1.0f, 1.0f, 0.08f}, 10.0f, 2.0f, 0.25f);
  normal.set_margins(18.0f, 9.0f);
  // The other faces are copied after the margins are set, so a button's text keeps its place when
  // its state changes.
  StyleBox hover = normal;
  hover.bg_color = {0.22f, 0.25f, 0.33f, 0.93f};
  hover.border_color = {1.0f, 1.0f, 1.0f, 0.2f};
  StyleBox pressed = normal;
  pressed.bg_color = {accent.r * 0.8f, accent.g * 0.8f, accent.b * 0.8f, 0.95f};
  pressed.border_color = {1.0f, 1.0f, 1.0f, 0.25f};
  StyleBox disabled = normal;
  disabled.bg_color = {0.12f, 0.13f, 0.17f, 0.55f};
  disabled.border_color = {1.0f, 1.0f, 1.0f, 0.04f};
  disabled.shadow_color = {0.0f, 0.0f, 0.0f, 0.0f};
  // The background and shadow keep alpha 0, so StyleBox::draw skips both and leaves an outline
  // that can lie over another face.
  StyleBox focus;
  focus.border_color = {0.55f, 0.78f, 1.0f, 0.95f};
  focus.border_width = 2.0f;
  focus.corner_radius = 12.0f;
  t.set_stylebox("Button", "normal", normal);
  t.set_stylebox("Button", "hover", hover);
  t.set_stylebox("Button", "pressed", pressed);
  t.set_stylebox("Button", "disabled", disabled);
  t.set_stylebox("Button", "focus", focus);
  // Flat buttons keep the margins but draw no face.
  StyleBox flat;
  flat.set_margins(6.0f, 4.0f);
  t.set_stylebox("Button", "flat", flat);

  // Stored under the empty type, so a control of another type that asks for "panel" finds it too.
  StyleBox panel = face({0.05f, 0.06f, 0.09f, 0.82f}, {1.0f, 1.0f, 1.0f, 0.08f}, 14.0f, 4.0f, 0.3f);
  panel.set_margins(24.0f, 20.0f);
  t.set_stylebox("", "panel", panel);

  t.set_color("ScrollContainer", "scroll_bar_color", {1.0f, 1.0f, 1.0f, 0.28f});
  // ScrollContainer passes the same 6 and 48 as fallbacks for a theme that lacks these entries;
  // change both together to keep them equal.
  t.set_constant("ScrollContainer", "scroll_bar_width", 6.0f);
  t.set_constant("ScrollContainer", "scroll_step", 48.0f);
  return t;
}

}  // namespace engine
