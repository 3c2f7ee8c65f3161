/*
 * Holds a control's placement, visibility, focus and theme overrides, and works through the
 * UiSystem of its tree. Setters that bear on size or place store the value and queue a layout;
 * position(), size() and screen_transform() bring the layout up to date before they answer. A
 * layout runs downwards: layout_in_parent turns anchors and offsets into a rectangle, set_rect
 * stores it, and _layout_children goes on to the children, a step that containers replace with
 * their own. Outside a tree there is no UiSystem, so reads give the stored values or fallbacks and
 * layout or focus requests do nothing.
 */
#include "engine/ui/control.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

Control::Control(std::string name) : Node(std::move(name)) {}

Control::~Control() = default;

// Looked up afresh on each call and null outside a tree, so callers have to test the result.
UiSystem* Control::ui_system() const {
  SceneTree* t = tree_or_null();
  return t ? t->find<UiSystem>() : nullptr;
}

void Control::queue_layout() const {
  if (auto* ui = ui_system()) ui->queue_layout();
}

// Null also when the parent is a plain node or a CanvasLayer; placement then measures against the
// viewport.
Control* Control::parent_control() const {
  return dynamic_cast<Control*>(parent());
}

// --- placement

void Control::set_anchor(Side side, float value) {
  _anchors[static_cast<int>(side)] = value;
  queue_layout();
}

void Control::set_offset(Side side, float value) {
  _offsets[static_cast<int>(side)] = value;
  queue_layout();
}

// Both arrays run left, top, right, bottom, so indices 0 and 2 are the horizontal pair and 1 and 3
// the vertical pair.
void Control::set_anchors(float left, float top, float right, float bottom) {
  _anchors = {left, top, right, bottom};
  queue_layout();
}

void Control::set_offsets(float left, float top, float right, float bottom) {
  _offsets = {left, top, right, bottom};
  queue_layout();
}

namespace {

struct PresetAnchors {
  float l, t, r, b;
};

// Anchors are fractions of the parent's size. An equal pair pins both edges to one line, while 0
// and 1 stretch the control across: BOTTOM_WIDE spans the full width with top and bottom both on
// the lower edge.
PresetAnchors preset_anchors(LayoutPreset p) {
  switch (p) {
    case LayoutPreset::TOP_LEFT:
      return {0, 0, 0, 0};
    case LayoutPreset::TOP_RIGHT:
      return {1, 0, 1, 0};
    case LayoutPreset::BOTTOM_LEFT:
      return {0, 1, 0, 1};
    case LayoutPreset::BOTTOM_RIGHT:
      return {1, 1, 1, 1};
    case LayoutPreset::CENTER_LEFT:
      return {0, 0.5f, 0, 0.5f};
    case LayoutPreset::CENTER_TOP:
      return {0.5f, 0, 0.5f, 0};
    case LayoutPreset::CENTER_RIGHT:
      return {1, 0.5f, 1, 0.5f};
    case LayoutPreset::CENTER_BOTTOM:
      return {0.5f, 1, 0.5f, 1};
    case LayoutPreset::CENTER:
      return {0.5f, 0.5f, 0.5f, 0.5f};
    case LayoutPreset::LEFT_WIDE:
      return {0, 0, 0, 1};
    case LayoutPreset::TOP_WIDE:
      return {0, 0, 1, 0};
    case LayoutPreset::RIGHT_WIDE:
      return {1, 0, 1, 1};
    case LayoutPreset::BOTTOM_WIDE:
      return {0, 1, 1, 1};
    case LayoutPreset::VCENTER_WIDE:
      return {0, 0.5f, 1, 0.5f};
    case LayoutPreset::HCENTER_WIDE:
      return {0.5f, 0, 0.5f, 1};
    case LayoutPreset::FULL_RECT:
      return {0, 0, 1, 1};
  }
  return {0, 0, 0, 0};
}

// Offsets along one axis for anchors a0..a1, a length and a margin; and the growth.
void axis_offsets(float a0, float a1, float length, float margin, float& o0, float& o1,
                  GrowDirection& grow) {
  // The length plays no part here: a margin of 8 gives offsets 8 and -8, and the parent's size
  // decides the rest.
  if (a0 != a1) {  // stretched between the anchors
    o0 = margin;
    o1 = -margin;
    grow = GrowDirection::END;
  } else if (a0 <= 0.0f) {
    o0 = margin;
    o1 = margin + length;
    grow = GrowDirection::END;
  } else if (a0 >= 1.0f) {
    // Pinned to the far edge, a length of 100 with a margin of 8 gives -108 and -8. Growing
    // towards the beginning keeps that far edge in place when the content needs more room.
    o0 = -margin - length;
    o1 = -margin;
    grow = GrowDirection::BEGIN;
  } else {
    // Centred on the anchor, so the margin is not used.
    o0 = -length * 0.5f;
    o1 = length * 0.5f;
    grow = GrowDirection::BOTH;
  }
}

// Places [p0, p1) so that it is at least `min` long, growing as asked.
void grow_span(float& p0, float& p1, float min, GrowDirection grow) {
  // A span of 10 to 30 with a minimum of 40 becomes 10 to 50 for END, -10 to 30 for BEGIN and 0 to
  // 40 for BOTH. A span that is long enough stays as it is.
  if (p1 - p0 >= min) return;
  switch (grow) {
    case GrowDirection::END:
      p1 = p0 + min;
      break;
    case GrowDirection::BEGIN:
      p0 = p1 - min;
      break;
    case GrowDirection::BOTH: {
      const float c = (p0 + p1) * 0.5f;
      p0 = c - min * 0.5f;
      p1 = c + min * 0.5f;
      break;
    }
  }
}

}  // namespace

// Moves only the anchors; offsets and grow directions stay, so the control keeps its old distances
// from the new anchor lines.
void Control::set_anchors_preset(LayoutPreset preset) {
  const auto a = preset_anchors(preset);
  set_anchors(a.l, a.t, a.r, a.b);
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, glm::vec2 size, float margin) {
  const auto a = preset_anchors(preset);
  // A component of zero or less means the control's own minimum on that axis.
  const glm::vec2 s(size.x > 0.0f ? size.x : combined_minimum_size().x,
                    size.y > 0.0f ? size.y : combined_minimum_size().y);
  _anchors = {a.l, a.t, a.r, a.b};
  // This also overwrites the grow directions, so set_grow has to come after this call to have an
  // effect.
  axis_offsets(a.l, a.r, s.x, margin, _offsets[0], _offsets[2], _grow_h);
  axis_offsets(a.t, a.b, s.y, margin, _offsets[1], _offsets[3], _grow_v);
  queue_layout();
}

void Control::set_grow(GrowDirection horizontal, GrowDirection vertical) {
  _grow_h = horizontal;
  _grow_v = vertical;
  queue_layout();
}

// May run a pending layout before it answers. Without a UiSystem it returns the last stored value.
glm::vec2 Control::position() const {
  if (auto* ui = ui_system()) ui->ensure_layout();
  return _pos;
}

glm::vec2 Control::size() const {
  if (auto* ui = ui_system()) ui->ensure_layout();
  return _size;
}

void Control::set_position(glm::vec2 p) {
  const glm::vec2 s = size();
  const glm::vec2 parent_size = parent_control() ? parent_control()->size()
                                : ui_system()    ? ui_system()->viewport_size()
                                                 : glm::vec2(0.0f);
  // The layout computes edge = anchor * parent + offset, and this solves it for the offset: a left
  // edge at 700 in a parent 800 wide with anchor 1 gives -100. All four offsets change, so the
  // size is kept. A parent that places its children through set_rect_from_container does not read
  // them.
  _offsets[0] = p.x - _anchors[0] * parent_size.x;
  _offsets[1] = p.y - _anchors[1] * parent_size.y;
  _offsets[2] = p.x + s.x - _anchors[2] * parent_size.x;
  _offsets[3] = p.y + s.y - _anchors[3] * parent_size.y;
  _pos = p;
  queue_layout();
}

void Control::set_size(glm::vec2 s) {
  const glm::vec2 p = position();
  const glm::vec2 parent_size = parent_control() ? parent_control()->size()
                                : ui_system()    ? ui_system()->viewport_size()
                                                 : glm::vec2(0.0f);
  // Only the right and bottom offsets change, so the top left corner stays. _size is left for the
  // layout to store: set here, it would look unchanged to set_rect and `resized` would not go out.
  // The layout can still enlarge the control to its minimum.
  _offsets[2] = p.x + s.x - _anchors[2] * parent_size.x;
  _offsets[3] = p.y + s.y - _anchors[3] * parent_size.y;
  queue_layout();
}

Transform2D Control::screen_transform() const {
  auto* ui = ui_system();
  if (ui) ui->ensure_layout();
  Transform2D t;
  // Climbs from this control outwards, putting each parent's transform around what has been
  // gathered so far, and stops at the first parent that is not a control.
  for (const Control* c = this; c; c = c->parent_control()) {
    // The offset holds the pivot still under scaling: with position 0, pivot 50 and scale 2 it is
    // -50, so local 50 lands on 50 * 2 - 50 = 50.
    const Transform2D local{c->_scale, c->_pos + c->_pivot - c->_pivot * c->_scale};
    t = local * t;
  }
  // The content scale is outermost, as it turns layout units into screen pixels.
  return ui ? Transform2D{ui->content_scale()} * t : t;
}

void Control::set_custom_minimum_size(glm::vec2 s) {
  _custom_min = s;
  queue_layout();
}

glm::vec2 Control::combined_minimum_size() const {
  // Taken per axis, so a custom minimum can raise what the content needs but not lower it.
  return glm::max(_custom_min, _get_minimum_size());
}

void Control::set_size_flags(int horizontal, int vertical) {
  _size_flags_h = horizontal;
  _size_flags_v = vertical;
  queue_layout();
}

void Control::set_size_flags_horizontal(int flags) {
  set_size_flags(flags, _size_flags_v);
}
void Control::set_size_flags_vertical(int flags) {
  set_size_flags(_size_flags_h, flags);
}

void Control::set_stretch_ratio(float r) {
  _stretch_ratio = r;
  queue_layout();
}

void Control::set_rect(glm::vec2 pos, glm::vec2 size) {
  // Compared before the new size is stored; afterwards there would be no difference to find.
  const bool resized_now = size != _size;
  // The minimum height used in this pass may have been worked out for the old width, so another
  // layout is needed. Only a change of width asks for it, which lets the passes settle once the
  // width holds.
  if (size.x != _size.x && _min_height_follows_width()) queue_layout();
  _pos = pos;
  _size = size;
  if (resized_now) resized.emit();
}

// In a parent 800 wide, anchors of 0.5 and offsets of -50 and 50 give 350 to 450. If the minimum
// is 140 and the control grows both ways, that becomes 330 to 470: the minimum wins over the
// anchors.
void Control::layout_in_parent(glm::vec2 parent_size) {
  const glm::vec2 min = combined_minimum_size();
  float l = _anchors[0] * parent_size.x + _offsets[0];
  float r = _anchors[2] * parent_size.x + _offsets[2];
  float t = _anchors[1] * parent_size.y + _offsets[1];
  float b = _anchors[3] * parent_size.y + _offsets[3];
  grow_span(l, r, min.x, _grow_h);
  grow_span(t, b, min.y, _grow_v);
  set_rect({l, t}, {r - l, b - t});
  // Comes after set_rect, because the children are placed against the size just stored.
  _layout_children();
}

void Control::set_rect_from_container(const Rect2& r) {
  set_rect(r.position, r.size);
  _layout_children();
}

void Control::_layout_children() {
  // Hidden children are laid out as well. Child nodes that are not controls are passed over,
  // together with what is below them.
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) c->layout_in_parent(_size);
}

// --- visibility

void Control::set_visible(bool v) {
  if (_visible == v) return;
  _visible = v;
  queue_layout();
  // Only hiding is reported to the UiSystem, and this happens before the visibility_changed
  // handlers run.
  if (!v)
    if (auto* ui = ui_system()) ui->subtree_hidden(this);
  propagate_visibility_changed();
}

// Goes on into children that are hidden themselves, so being called does not mean that a control's
// effective visibility changed; an override that cares has to ask is_visible_in_tree().
void Control::propagate_visibility_changed() {
  _visibility_changed();
  visibility_changed.emit();
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) c->propagate_visibility_changed();
}

bool Control::is_visible_in_tree() const {
  if (!_visible) return false;
  // The climb passes through plain nodes too, so a hidden control or layer at any height above
  // hides this one.
  for (const Node* n = parent(); n; n = n->parent()) {
    if (auto* c = dynamic_cast<const Control*>(n); c && !c->_visible) return false;
    if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible()) return false;
  }
  return true;
}

// --- focus and pointer

void Control::set_focus_mode(FocusMode m) {
  _focus_mode = m;
  // A control that may not have focus must not keep it. release_focus does nothing when another
  // control is the owner.
  if (m == FocusMode::NONE) release_focus();
}

void Control::grab_focus() {
  if (_focus_mode == FocusMode::NONE) return;
  if (auto* ui = ui_system()) ui->set_focus(this);
}

void Control::release_focus() {
  if (!has_focus()) return;
  if (auto* ui = ui_system()) ui->set_focus(nullptr);
}

bool Control::has_focus() const {
  auto* ui = ui_system();
  return ui && ui->focus_owner() == this;
}

bool Control::pointer_captured() const {
  return is_inside_tree() && tree().input().mouse_mode() == MouseMode::CAPTURED;
}

bool Control::is_hovered() const {
  auto* ui = ui_system();
  return ui && ui->hovered() == this;
}

// A neighbour set by hand wins as long as it is visible and can take focus; otherwise the nearest
// focusable control on that side is searched for. The result is null if there is none.
Control* Control::find_focus_neighbor(Side side) const {
  if (Control* n = focus_neighbor(side);
      n && n->is_visible_in_tree() && n->focus_mode() != FocusMode::NONE)
    return n;
  auto* ui = ui_system();
  if (!ui) return nullptr;
  // Indexed by Side as left, top, right, bottom; y points down, so top is -1.
  static constexpr glm::vec2 DIRS[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  const glm::vec2 dir = DIRS[static_cast<int>(side)];
  const Rect2 from = global_rect();
  Control* best = nullptr;
  float best_score = 0.0f;
  for (Control* c : ui->focusable_controls()) {
    if (c == this) continue;
    const Rect2 to = c->global_rect();
    // Only what lies beyond this control's edge that way, nearest first, with the
    // sideways distance weighing more than the distance along.
    const glm::vec2 d = to.center() - from.center();
    const float along = glm::dot(d, dir);
    // The distance between facing edges: two controls 100 wide with centres 110 apart have a gap
    // of 10. Accepting down to -1 lets controls that touch or overlap by a pixel still count as
    // neighbours.
    const float edge_gap = dir.x != 0.0f ? along - (from.size.x + to.size.x) * 0.5f
                                         : along - (from.size.y + to.size.y) * 0.5f;
    if (along <= 0.0f || edge_gap < -1.0f) continue;
    const float sideways = std::abs(dir.x != 0.0f ? d.y : d.x);
    // A control 100 along and level scores 100 and beats one 60 along and 30 aside, which scores
    // 120. On a tie the one found first stays.
    const float score = along + 2.0f * sideways;
    if (!best || score < best_score) {
      best = c;
      best_score = score;
    }
  }
  return best;
}

void Control::notify_focus(bool entered) {
  // The control's own hook runs before outside listeners, so they find its state already updated.
  _focus_changed(entered);
  if (entered)
    focus_entered.emit();
  else
    focus_exited.emit();
}

void Control::notify_hover(bool entered) {
  if (entered)
    mouse_entered.emit();
  else
    mouse_exited.emit();
}

void Control::deliver_gui_input(InputEvent& event) {
  // Paused controls still cover what lies below them, but do nothing.
  if (!can_process()) return;
  // The control handles the event first; the signal follows even if the event was accepted there.
  _gui_input(event);
  gui_input.emit(event);
}

// --- theme

template <class T>
const T* Control::find_override(const std::map<std::string, T, std::less<>>& m,
                                std::string_view name) {
  // The map's transparent comparison takes the string_view directly, without building a
  // std::string for each lookup.
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

void Control::add_theme_color_override(std::string_view name, glm::vec4 color) {
  // A colour does not affect any size, so no layout is queued here, unlike in the other setters.
  _color_overrides[std::string(name)] = color;
}
void Control::add_theme_font_size_override(std::string_view name, int size) {
  _font_size_overrides[std::string(name)] = size;
  queue_layout();
}
void Control::add_theme_constant_override(std::string_view name, float value) {
  _constant_overrides[std::string(name)] = value;
  queue_layout();
}
void Control::add_theme_stylebox_override(std::string_view name, const StyleBox& style) {
  _stylebox_overrides[std::string(name)] = style;
  queue_layout();
}
void Control::add_theme_font_override(std::string_view name, FontStyle style) {
  _font_overrides[std::string(name)] = style;
  queue_layout();
}
void Control::remove_theme_color_override(std::string_view name) {
  if (auto it = _color_overrides.find(name); it != _color_overrides.end())
    _color_overrides.erase(it);
}

// The control's own override comes first, then the theme's entry for its theme_type(), then the
// fallback. `lookup` is the Theme member that reads the wanted kind of value, and its empty result
// moves on to the fallback. As theme_type() is virtual, a button is looked up under "Button".
// Outside a tree only overrides and fallbacks count.
template <class T, class Lookup>
T Control::theme_value(const std::map<std::string, T, std::less<>>& overrides,
                       std::string_view name, Lookup lookup, T fallback) const {
  if (auto* v = find_override(overrides, name)) return *v;
  if (auto* ui = ui_system())
    if (auto v = (ui->theme().*lookup)(theme_type(), name)) return *v;
  return fallback;
}

glm::vec4 Control::get_theme_color(std::string_view name, glm::vec4 fallback) const {
  return theme_value(_color_overrides, name, &Theme::color, fallback);
}

int Control::get_theme_font_size(std::string_view name) const {
  // 16 is the size used when neither an override nor the theme has one.
  return theme_value(_font_size_overrides, name, &Theme::font_size, 16);
}

float Control::get_theme_constant(std::string_view name, float fallback) const {
  return theme_value(_constant_overrides, name, &Theme::constant, fallback);
}

StyleBox Control::get_theme_stylebox(std::string_view name) const {
  return theme_value(_stylebox_overrides, name, &Theme::stylebox, StyleBox{});
}

Font* Control::get_theme_font(std::string_view name) const {
  auto* ui = ui_system();
  if (!ui) return nullptr;
  // An override names a style, not a font, and the UiSystem's fonts supply the font for it. The
  // theme is not asked: without an override the regular style is used.
  const FontStyle* style = find_override(_font_overrides, name);
  return &ui->fonts().font(style ? *style : FontStyle::REGULAR);
}

}  // namespace engine
