/*
 * Lays out, draws and feeds input to the controls in a scene tree. A size change or a layout
 * request marks the layout dirty, and ensure_layout settles it before anything reads positions.
 * draw_list then flattens the tree into items in drawing order; draw walks them forwards and
 * control_at backwards, so the control drawn last is hit first. Pointer events go to the control
 * that holds the pointer or lies under it, keys and joypad events to the focused one, and both
 * climb through the parents until handled. Focus, hover and holds are kept as NodeRefs, which are
 * checked for null before use.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/frame_stats.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/text_line.hpp"

namespace engine {

namespace {

// Measured in the units of event positions, without the content scale.
constexpr float DRAG_TAKEOVER_DISTANCE = 12.0f;

bool is_wheel(MouseButton b) {
  return b == MouseButton::WHEEL_UP || b == MouseButton::WHEEL_DOWN ||
         b == MouseButton::WHEEL_LEFT || b == MouseButton::WHEEL_RIGHT;
}

// A node counts as inside itself.
bool is_inside(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(SceneTree& tree, std::vector<std::filesystem::path> font_dirs)
    : _tree(tree), _theme(Theme::default_theme()), _fonts(std::move(font_dirs)) {
  _tree.provide<UiSystem>(this);
  // The tree keeps a callback that captures this object, so the destructor has to remove it.
  _tree.gui_input_stage = [this](InputEvent& e) { input(e); };
}

UiSystem::~UiSystem() {
  // If another UiSystem has registered itself since, its entry and callback are left alone.
  if (_tree.find<UiSystem>() == this) {
    _tree.provide<UiSystem>(nullptr);
    _tree.gui_input_stage = nullptr;
  }
}

void UiSystem::set_window_size(glm::vec2 size) {
  if (size == _window) return;
  _window = size;
  update_viewport();
}

void UiSystem::set_design_size(glm::vec2 design, float min_scale, float max_scale) {
  _design = design;
  _min_scale = min_scale;
  _max_scale = max_scale;
  update_viewport();
}

void UiSystem::set_interface_size(float factor, glm::vec2 smallest) {
  if (factor == _interface_size && smallest == _smallest_layout) return;
  _interface_size = factor;
  _smallest_layout = smallest;
  update_viewport();
}

float UiSystem::content_scale_for(glm::vec2 window, glm::vec2 design, float min_scale,
                                  float max_scale, float factor, glm::vec2 smallest) {
  // A 1280x720 window with a 1920x1080 design gives a base of 0.667, if the limits allow it. A
  // factor of 1.5 asks for 1.0, but a smallest layout of 1600x900 caps that at 0.8. The outer max
  // keeps the cap from pushing an enlarged interface below the base, while a factor up to 1 simply
  // shrinks it.
  const glm::vec2 fit = window / design;
  const float base = std::clamp(std::min(fit.x, fit.y), min_scale, max_scale);
  if (factor <= 1.0f) return base * factor;
  const glm::vec2 room = window / glm::max(smallest, glm::vec2(1e-3f));
  return std::max(base, std::min(base * factor, std::min(room.x, room.y)));
}

void UiSystem::update_viewport() {
  // Without a design size the interface factor has no effect.
  _content_scale = _design ? content_scale_for(_window, *_design, _min_scale, _max_scale,
                                               _interface_size, _smallest_layout)
                           : 1.0f;
  // Controls are laid out in these units: a window 1280 wide at scale 0.5 gives them 2560 to fill.
  _viewport = _window / _content_scale;
  _layout_dirty = true;
}

// --- layout

void UiSystem::ensure_layout() {
  // A layout handler may ask for something that needs a layout; the second test keeps that from
  // starting a nested pass.
  if (!_layout_dirty || _in_layout) return;
  _in_layout = true;
  // Passes until nothing asks for another (a handler of `resized` may change a text).
  for (int pass = 0; pass < 4 && _layout_dirty; ++pass) {
    // Cleared before the walk, so a request made during it survives and causes another pass. Four
    // passes bound handlers that keep changing things; a flag still set then waits for the next
    // call.
    _layout_dirty = false;
    layout_tree(_tree.root());
  }
  _in_layout = false;
}

void UiSystem::layout_tree(Node& node) {
  const bool in_control = dynamic_cast<Control*>(&node) != nullptr;
  for (size_t i = 0; i < node.child_count(); ++i) {
    Node* child = node.child(i);
    // A control under a control is placed by its parent; one under any other node is
    // placed in the viewport.
    if (auto* c = dynamic_cast<Control*>(child); c && !in_control) c->layout_in_parent(_viewport);
    layout_tree(*child);
  }
}

// --- drawing

void UiSystem::collect(Node& node, const WalkState& state, std::vector<DrawItem>& out) {
  for (size_t i = 0; i < node.child_count(); ++i) {
    Node* child = node.child(i);
    WalkState s = state;
    if (auto* c = dynamic_cast<Control*>(child)) {
      // Hiding a control drops its whole subtree from drawing and hit tests.
      if (!c->visible()) continue;
      // Scales about the pivot, which stays put: with position 10, pivot 50 and scale 2 the offset
      // is -40, and the pivot lands on -40 + 100 = 60, just as it does unscaled.
      const Transform2D local{c->_scale, c->_pos + c->_pivot - c->_pivot * c->_scale};
      // A control under a plain node starts afresh from the content scale. Modulate, z and clip
      // still carry over from controls further up.
      s.transform = (state.in_control ? state.transform : Transform2D{_content_scale}) * local;
      s.modulate = state.modulate * c->_modulate;
      s.z = state.z + c->_z_index;
      s.in_control = true;
      // The item takes the clip inherited so far, before the control's own is added, so a control
      // clips its descendants and not itself. Its self modulate likewise stays out of what the
      // children inherit.
      out.push_back(DrawItem{c, s.layer, s.z, out.size(), s.transform,
                             s.modulate * c->_self_modulate, s.clip});
      if (c->_clip_contents) {
        const Rect2 r = s.transform.apply(Rect2(glm::vec2(0.0f), c->_size));
        // Clips are kept in window pixels, so nested ones can be intersected whatever their
        // scales.
        s.clip = s.clip ? s.clip->intersection(r) : r;
      }
    } else {
      if (auto* layer = dynamic_cast<CanvasLayer*>(child)) {
        if (!layer->visible()) continue;
        s.layer = layer->layer();
      }
      s.in_control = false;
    }
    collect(*child, s, out);
  }
}

std::vector<UiSystem::DrawItem> UiSystem::draw_list() {
  ensure_layout();
  std::vector<DrawItem> items;
  collect(_tree.root(), WalkState{}, items);
  // Stability matters: items equal in layer and z keep tree order, which puts a parent below its
  // children and later siblings on top.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.z < b.z;
  });
  return items;
}

void UiSystem::draw(Canvas& canvas) {
  // Lets draw_text_line shape glyphs at their on-screen size. It goes back to 1 for the frame
  // time, which is placed in window pixels.
  canvas.set_pixel_ratio(_content_scale);
  for (const DrawItem& item : draw_list()) {
    // Pushed before the transform because the clip is already in window pixels.
    if (item.clip) canvas.push_clip(*item.clip);
    canvas.push_transform(item.transform);
    canvas.push_modulate(item.modulate);
    item.control->_draw(canvas);
    canvas.pop_modulate();
    canvas.pop_transform();
    if (item.clip) canvas.pop_clip();
  }
  canvas.set_pixel_ratio(1.0f);
  draw_frame_time(canvas);
}

std::string UiSystem::control_report() {
  std::string out;
  for (const DrawItem& item : draw_list()) {
    Rect2 seen = item.transform.apply(Rect2(glm::vec2(0.0f), item.control->size()));
    if (item.clip) seen = item.clip->intersection(seen);
    // Controls that are clipped away entirely get no line.
    if (!seen.has_area()) continue;
    std::string path;
    // Stops before the node without a parent, so the root's name is not part of the path.
    for (const Node* n = item.control; n && n->parent(); n = n->parent())
      path = n->name() + (path.empty() ? "" : "/") + path;
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %.0f %.0f %.0f %.0f\n", seen.position.x,
                  seen.position.y, seen.size.x, seen.size.y);
    out += path + numbers;
  }
  return out;
}

Rect2 UiSystem::frame_time_rect() {
  const FrameStats* stats = _tree.find<FrameStats>();
  if (!stats || !stats->show_on_screen) return Rect2();
  // As wide as the longest readout, so the corner kept for it never changes.
  const float width = _fonts.font().shape("8888.8 ms (8888 fps)", FRAME_TIME_FONT_SIZE).advance;
  const float height = std::ceil(FRAME_TIME_FONT_SIZE * 1.4f);
  return Rect2({FRAME_TIME_MARGIN, _window.y - FRAME_TIME_MARGIN - height}, {width, height});
}

void UiSystem::draw_frame_time(Canvas& canvas) {
  const Rect2 place = frame_time_rect();
  // The rectangle is also empty when there is no FrameStats, so the unchecked lookup below finds
  // one.
  if (!place.has_area()) return;
  TextStyle style;
  style.font = &_fonts.font();
  style.size = FRAME_TIME_FONT_SIZE;
  style.shadow_color = {0.0f, 0.0f, 0.0f, 0.8f};
  style.shadow_offset = {1.0f, 1.0f};
  draw_text_line(canvas, style, _tree.find<FrameStats>()->readout(), place.position);
}

// The point is in window pixels, like the clips, and is taken back through each item's transform
// for the control's own test. Ignored controls let it through to what lies beneath.
Control* UiSystem::control_at(glm::vec2 p) {
  const auto items = draw_list();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Control* c = it->control;
    if (c->_mouse_filter == MouseFilter::IGNORE) continue;
    if (it->clip && !it->clip->has_point(p)) continue;
    if (c->has_point(it->transform.inverse_apply(p))) return c;
  }
  return nullptr;
}

std::vector<Control*> UiSystem::focusable_controls() {
  std::vector<Control*> out;
  for (const DrawItem& item : draw_list())
    if (item.control->_focus_mode == FocusMode::ALL) out.push_back(item.control);
  return out;
}

// --- focus and hover

Control* UiSystem::focus_owner() const {
  // An owner that is hidden or out of the tree reads as no focus, even while the reference still
  // points to it.
  Control* c = _focus.get();
  return c && c->is_inside_tree() && c->is_visible_in_tree() ? c : nullptr;
}

void UiSystem::set_focus(Control* control) {
  Control* old = _focus.get();
  if (old == control) return;
  // Stored before the notifications, so a handler that asks for the focus owner sees the new
  // state. The ancestors hear of it last, which is how a ScrollContainer brings the control into
  // view.
  _focus = NodeRef<Control>(control);
  if (old) old->notify_focus(false);
  if (control) {
    control->notify_focus(true);
    for (Control* a = control->parent_control(); a; a = a->parent_control())
      a->_descendant_focused(*control);
  }
}

void UiSystem::update_hover(glm::vec2 p) {
  Control* now = control_at(p);
  Control* old = _hovered.get();
  if (now == old) return;
  _hovered = NodeRef<Control>(now);
  if (old) old->notify_hover(false);
  if (now) now->notify_hover(true);
}

void UiSystem::subtree_hidden(const Node* node) {
  if (Control* f = _focus.get(); f && is_inside(f, node)) set_focus(nullptr);
  if (Control* h = _hovered.get(); h && is_inside(h, node)) {
    _hovered = NodeRef<Control>();
    h->notify_hover(false);
  }
  for (auto it = _holds.begin(); it != _holds.end();) {
    Control* t = it->second.target.get();
    if (t && is_inside(t, node)) {
      // The button mask belongs to the mouse hold; bits left over would keep a later release from
      // counting as the last.
      if (it->first == MOUSE_POINTER) _mouse_buttons = 0;
      it = _holds.erase(it);
      t->_pointer_cancelled();
    } else {
      ++it;
    }
  }
}

// --- input

void UiSystem::release_mouse_hold() {
  _mouse_buttons = 0;
  auto it = _holds.find(MOUSE_POINTER);
  if (it == _holds.end()) return;
  // Read before the erase, which destroys the hold it comes from.
  Control* target = it->second.target.get();
  _holds.erase(it);
  if (target) target->_pointer_cancelled();
}

void UiSystem::dispatch_pointer(Control* target, InputEvent& event, bool wheel) {
  bool stopped = false;
  for (Control* c = target; c;) {
    if (c->_mouse_filter != MouseFilter::IGNORE) {
      // A handler may delete its own control; the reference tells, before the parent is read from
      // it.
      NodeRef<Control> alive(c);
      c->deliver_gui_input(event);
      if (event.handled || !alive.get()) return;
      if (c->_mouse_filter == MouseFilter::STOP) {
        // A stopping control uses up the event even if it did not handle it. A wheel event climbs
        // on, but is still marked handled at the end.
        stopped = true;
        // The wheel goes on up to whatever scrolls.
        if (!wheel) break;
      }
    }
    c = c->parent_control();
  }
  if (stopped) event.handled = true;
}

void UiSystem::pointer_press(int pointer, glm::vec2 position, bool grabs_focus, InputEvent& event) {
  auto it = _holds.find(pointer);
  // While a pointer is held, further buttons go to the holding control, wherever the pointer is.
  // The hold also keeps the first press position, from which drags are measured.
  Control* target = it != _holds.end() ? it->second.target.get() : control_at(position);
  if (!target) return;
  if (it == _holds.end()) _holds[pointer] = Hold{NodeRef<Control>(target), position, false};
  if (grabs_focus && target->_focus_mode != FocusMode::NONE) target->grab_focus();
  dispatch_pointer(target, event, false);
}

void UiSystem::pointer_release(int pointer, glm::vec2 position, InputEvent& event, bool last) {
  auto it = _holds.find(pointer);
  // The release goes to the control that got the press, even when the pointer has left it, so a
  // press can be completed.
  Control* target = it != _holds.end() ? it->second.target.get() : control_at(position);
  // Erased before the dispatch, so a handler that hides the control does not also get the finished
  // press cancelled through subtree_hidden.
  if (last && it != _holds.end()) _holds.erase(it);
  if (target) dispatch_pointer(target, event, false);
}

void UiSystem::pointer_move(int pointer, glm::vec2 position, InputEvent& event) {
  auto it = _holds.find(pointer);
  if (it == _holds.end()) {
    // Without a hold, mouse motion goes to the hovered control and a touch drag goes nowhere.
    if (pointer == MOUSE_POINTER && _hovered.get()) dispatch_pointer(_hovered.get(), event, false);
    return;
  }
  Hold& hold = it->second;
  Control* target = hold.target.get();
  if (!target) return;
  // A drag that starts on a button inside a scrolling list scrolls the list instead.
  if (!hold.taken_over && glm::length(position - hold.press_position) > DRAG_TAKEOVER_DISTANCE) {
    // The nearest ancestor that takes over drags gets this event and the rest of the drag, while
    // the old target is told its press is off. taken_over then keeps the drag from changing hands
    // again.
    for (Control* a = target->parent_control(); a; a = a->parent_control()) {
      if (a->_takes_over_drags()) {
        target->_pointer_cancelled();
        hold.target = NodeRef<Control>(a);
        hold.taken_over = true;
        target = a;
        break;
      }
    }
  }
  dispatch_pointer(target, event, false);
}

void UiSystem::dispatch_focus_event(InputEvent& event) {
  Control* focus = focus_owner();
  if (!focus) return;
  // Unlike pointer events, these climb without regard to the mouse filter.
  for (Control* c = focus; c;) {
    NodeRef<Control> alive(c);
    c->deliver_gui_input(event);
    if (event.handled || !alive.get()) return;
    c = c->parent_control();
  }
  // Focus navigation comes after the controls, so one that handles an arrow key itself keeps the
  // focus.
  if (!focus->can_process()) return;
  const InputMap& map = _tree.input().map();
  static constexpr std::pair<const char*, Side> NAV[] = {{"ui_left", Side::LEFT},
                                                         {"ui_up", Side::TOP},
                                                         {"ui_right", Side::RIGHT},
                                                         {"ui_down", Side::BOTTOM}};
  for (const auto& [action, side] : NAV) {
    if (!event.is_action_pressed(action, map, true)) continue;
    if (Control* next = focus->find_focus_neighbor(side)) {
      next->grab_focus();
      event.handled = true;
      focus_moved.emit();
    }
    // The first matching direction ends the search; without a neighbour there the event stays
    // unhandled.
    return;
  }
}

void UiSystem::input(InputEvent& event) {
  ensure_layout();
  const bool mouse_free = _tree.input().mouse_mode() != MouseMode::CAPTURED;
  // Capturing the mouse cancels a press in progress at the next event of whatever kind.
  if (!mouse_free) release_mouse_hold();
  if (auto* mb = event.as<InputEventMouseButton>()) {
    if (!mouse_free) return;
    if (is_wheel(mb->button)) {
      // The wheel goes to what lies under the pointer, and neither starts a hold nor moves the
      // focus.
      if (Control* target = control_at(mb->position)) dispatch_pointer(target, event, true);
      return;
    }
    // One bit per button, so the hold lasts until the last one is up: with two pressed, releasing
    // one leaves the other's bit set.
    const uint32_t bit = 1u << (static_cast<int>(mb->button) - 1);
    if (mb->pressed) {
      _mouse_buttons |= bit;
      pointer_press(MOUSE_POINTER, mb->position, mb->button == MouseButton::LEFT, event);
    } else {
      _mouse_buttons &= ~bit;
      pointer_release(MOUSE_POINTER, mb->position, event, _mouse_buttons == 0);
    }
  } else if (auto* mm = event.as<InputEventMouseMotion>()) {
    if (!mouse_free) return;
    // Comes first because pointer_move sends unheld motion to the hovered control.
    update_hover(mm->position);
    pointer_move(MOUSE_POINTER, mm->position, event);
  } else if (auto* st = event.as<InputEventScreenTouch>()) {
    if (st->pressed)
      pointer_press(st->index, st->position, true, event);
    else
      pointer_release(st->index, st->position, event, true);
  } else if (auto* sd = event.as<InputEventScreenDrag>()) {
    // Touches are held by index, so several fingers can each drag a control of their own.
    pointer_move(sd->index, sd->position, event);
  } else if (event.as<InputEventKey>() || event.as<InputEventJoypadButton>() ||
             event.as<InputEventJoypadMotion>()) {
    dispatch_focus_event(event);
  }
}

}  // namespace engine
