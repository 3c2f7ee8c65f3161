#pragma once
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/style_box.hpp"

namespace engine {

class UiSystem;

enum class Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
// Who gets pointer events: STOP takes them (and ends them there), PASS takes them and
// lets the parent have what it did not use, IGNORE lets them through to what lies below.
enum class MouseFilter { STOP, PASS, IGNORE };
// NONE never takes keyboard focus; CLICK only from a pointer press; ALL also by navigation.
enum class FocusMode { NONE, CLICK, ALL };
// Which way a control grows when its minimum size exceeds its offsets.
enum class GrowDirection { BEGIN, END, BOTH };
enum class LayoutPreset {
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  CENTER_LEFT,
  CENTER_TOP,
  CENTER_RIGHT,
  CENTER_BOTTOM,
  CENTER,
  LEFT_WIDE,
  TOP_WIDE,
  RIGHT_WIDE,
  BOTTOM_WIDE,
  VCENTER_WIDE,
  HCENTER_WIDE,
  FULL_RECT
};
enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, CENTER, BOTTOM };

// A node of the user interface: a rectangle placed in its parent control (or in the
// window, for a control whose parent is no control) by anchors and offsets. Anchors are
// fractions of the parent's size; offsets are pixels added to them. A container places
// its children itself, by their minimum sizes and size flags.
//
// A control draws itself in _draw, in its own coordinates ((0,0) at its top left), and
// receives pointer and focus events in _gui_input. Everything is laid out, drawn and fed
// with events by the tree's UiSystem, which must exist for layout and focus to work.
class Control : public Node {
 public:
  enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
  };

  explicit Control(std::string name = "Control");
  ~Control() override;

  // The type under which the theme is looked up.
  virtual std::string_view theme_type() const { return "Control"; }

  // --- placement
  float anchor(Side side) const { return _anchors[static_cast<int>(side)]; }
  float offset(Side side) const { return _offsets[static_cast<int>(side)]; }
  void set_anchor(Side side, float value);
  void set_offset(Side side, float value);
  void set_anchors(float left, float top, float right, float bottom);
  void set_offsets(float left, float top, float right, float bottom);
  void set_anchors_preset(LayoutPreset preset);
  // Anchors for the preset and offsets that put a control of `size` (its minimum size
  // when zero) there, `margin` pixels from the anchored edges; growth follows the anchor.
  void set_anchors_and_offsets_preset(LayoutPreset preset, glm::vec2 size = glm::vec2(0.0f),
                                      float margin = 0.0f);
  GrowDirection grow_horizontal() const { return _grow_h; }
  GrowDirection grow_vertical() const { return _grow_v; }
  void set_grow(GrowDirection horizontal, GrowDirection vertical);

  // The laid-out rectangle, in the parent's coordinates.
  glm::vec2 position() const;
  glm::vec2 size() const;
  Rect2 rect() const { return Rect2(position(), size()); }
  // Moves (or resizes) by rewriting the offsets, as a free control; a container's child
  // is placed again by its container at the next layout.
  void set_position(glm::vec2 p);
  void set_size(glm::vec2 s);
  // On screen, with every scale above applied.
  Transform2D screen_transform() const;
  glm::vec2 global_position() const { return screen_transform().apply(glm::vec2(0.0f)); }
  Rect2 global_rect() const { return screen_transform().apply(Rect2(glm::vec2(0.0f), size())); }
  glm::vec2 to_local(glm::vec2 screen_point) const {
    return screen_transform().inverse_apply(screen_point);
  }

  glm::vec2 custom_minimum_size() const { return _custom_min; }
  void set_custom_minimum_size(glm::vec2 s);
  // The larger of the custom minimum and what the content needs.
  glm::vec2 combined_minimum_size() const;
  int size_flags_horizontal() const { return _size_flags_h; }
  int size_flags_vertical() const { return _size_flags_v; }
  void set_size_flags(int horizontal, int vertical);
  void set_size_flags_horizontal(int flags);
  void set_size_flags_vertical(int flags);
  float stretch_ratio() const { return _stretch_ratio; }
  void set_stretch_ratio(float r);

  // --- visibility and look
  bool visible() const { return _visible; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // This control, every control above it and its canvas layer are visible.
  bool is_visible_in_tree() const;
  // Multiplies the colours of this control and its children; alpha is the opacity.
  const glm::vec4& modulate() const { return _modulate; }
  void set_modulate(const glm::vec4& c) { _modulate = c; }
  float opacity() const { return _modulate.a; }
  void set_opacity(float a) { _modulate.a = a; }
  // Multiplies the colours of this control only.
  const glm::vec4& self_modulate() const { return _self_modulate; }
  void set_self_modulate(const glm::vec4& c) { _self_modulate = c; }
  // A uniform scale about the pivot (in the control's own coordinates); children follow.
  float scale() const { return _scale; }
  void set_scale(float s) { _scale = s; }
  glm::vec2 pivot_offset() const { return _pivot; }
  void set_pivot_offset(glm::vec2 p) { _pivot = p; }
  // Controls of a layer are drawn by rising z (the sum of the z of the control and of
  // its parents), then in tree order; the last drawn is the first to get the pointer.
  int z_index() const { return _z_index; }
  void set_z_index(int z) { _z_index = z; }
  bool clip_contents() const { return _clip_contents; }
  void set_clip_contents(bool clip) { _clip_contents = clip; }

  // --- input and focus
  MouseFilter mouse_filter() const { return _mouse_filter; }
  void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
  FocusMode focus_mode() const { return _focus_mode; }
  void set_focus_mode(FocusMode m);
  void set_focus_neighbor(Side side, Control* neighbor) {
    _neighbors[static_cast<int>(side)] = neighbor;
  }
  Control* focus_neighbor(Side side) const { return _neighbors[static_cast<int>(side)].get(); }
  // The control that navigation in that direction reaches: the neighbour when one is
  // set, else the nearest focusable control that way; null when none.
  Control* find_focus_neighbor(Side side) const;
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  bool is_hovered() const;
  // The mouse is held by the window for looking around, so it points at no control.
  bool pointer_captured() const;
  // The parent, when it is a control.
  Control* parent_control() const;

  Signal<> resized;
  Signal<> visibility_changed;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  // Every pointer or focus event that reaches this control, after _gui_input.
  Signal<InputEvent&> gui_input;

  // --- theme overrides of this control
  void add_theme_color_override(std::string_view name, glm::vec4 color);
  void add_theme_font_size_override(std::string_view name, int size);
  void add_theme_constant_override(std::string_view name, float value);
  void add_theme_stylebox_override(std::string_view name, const StyleBox& style);
  void add_theme_font_override(std::string_view name, FontStyle style);
  void remove_theme_color_override(std::string_view name);
  bool has_theme_color_override(std::string_view name) const {
    return _color_overrides.count(name) > 0;
  }
  // The override, else the theme's value for this type, else the theme's default, else `fallback`.
  glm::vec4 get_theme_color(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
  int get_theme_font_size(std::string_view name = "font_size") const;
  float get_theme_constant(std::string_view name, float fallback = 0.0f) const;
  StyleBox get_theme_stylebox(std::string_view name) const;
  // Null without a UiSystem.
  Font* get_theme_font(std::string_view name = "font") const;

  // The tree's UI, or null.
  UiSystem* ui_system() const;
  // Placement by the parent's size (anchors) or by a container (a given rectangle);
  // both lay out the children next.
  void layout_in_parent(glm::vec2 parent_size);
  void set_rect_from_container(const Rect2& r);
  // Whether a point in the control's own coordinates is on it (the pointer's test).
  virtual bool has_point(glm::vec2 local) const {
    return Rect2(glm::vec2(0.0f), size()).has_point(local);
  }

 protected:
  virtual void _draw(Canvas& /*canvas*/) {}
  virtual void _gui_input(InputEvent& /*event*/) {}
  // What the content needs; containers, labels and buttons measure here.
  virtual glm::vec2 _get_minimum_size() const { return glm::vec2(0.0f); }
  // Wrapped text: the minimum height follows the width, so a new width lays out again.
  virtual bool _min_height_follows_width() const { return false; }
  // Lays out the children once this control's rectangle is known; by default each
  // child by its anchors. Containers place them instead.
  virtual void _layout_children();
  virtual void _visibility_changed() {}
  virtual void _focus_changed(bool /*has_focus*/) {}
  // The pointer this control held was taken over (by a scroll container): forget it.
  virtual void _pointer_cancelled() {}
  // Whether a drag that began on a child should become this control's (scrolling).
  virtual bool _takes_over_drags() const { return false; }
  // A control somewhere below this one took the focus.
  virtual void _descendant_focused(Control& /*focused*/) {}

  // Something that changes the layout happened (text, minimum size, visibility).
  void queue_layout() const;
  void accept_event(InputEvent& event) { event.handled = true; }

 private:
  friend class UiSystem;
  friend class CanvasLayer;
  void set_rect(glm::vec2 pos, glm::vec2 size);
  void notify_focus(bool entered);
  void notify_hover(bool entered);
  void deliver_gui_input(InputEvent& event);
  void propagate_visibility_changed();
  template <class T, class Lookup>
  T theme_value(const std::map<std::string, T, std::less<>>& overrides, std::string_view name,
                Lookup lookup, T fallback) const;
  template <class T>
  static const T* find_override(const std::map<std::string, T, std::less<>>& m,
                                std::string_view name);

  std::array<float, 4> _anchors{0.0f, 0.0f, 0.0f, 0.0f};
  std::array<float, 4> _offsets{0.0f, 0.0f, 0.0f, 0.0f};
  GrowDirection _grow_h = GrowDirection::END;
  GrowDirection _grow_v = GrowDirection::END;
  glm::vec2 _pos{0.0f};
  glm::vec2 _size{0.0f};
  glm::vec2 _custom_min{0.0f};
  int _size_flags_h = SIZE_FILL;
  int _size_flags_v = SIZE_FILL;
  float _stretch_ratio = 1.0f;
  bool _visible = true;
  glm::vec4 _modulate{1.0f};
  glm::vec4 _self_modulate{1.0f};
  float _scale = 1.0f;
  glm::vec2 _pivot{0.0f};
  int _z_index = 0;
  bool _clip_contents = false;
  MouseFilter _mouse_filter = MouseFilter::PASS;
  FocusMode _focus_mode = FocusMode::NONE;
  std::array<NodeRef<Control>, 4> _neighbors;

  std::map<std::string, glm::vec4, std::less<>> _color_overrides;
  std::map<std::string, int, std::less<>> _font_size_overrides;
  std::map<std::string, float, std::less<>> _constant_overrides;
  std::map<std::string, StyleBox, std::less<>> _stylebox_overrides;
  std::map<std::string, FontStyle, std::less<>> _font_overrides;
};

}  // namespace engine
