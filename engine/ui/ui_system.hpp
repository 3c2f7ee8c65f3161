#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

class SceneTree;

// The user interface of one scene tree: lays out every control against the viewport,
// routes input to controls as the tree's UI stage, keeps keyboard focus, and draws all
// visible controls onto a Canvas. It provides itself on the tree (tree.find<UiSystem>())
// for as long as it lives.
//
// The window sets viewport_size() whenever the drawable size changes, and after the 3D
// view of each frame calls draw(canvas).
//
// Pointer input: a press goes to the topmost control under the pointer that does not
// ignore the pointer (layers, then z, then tree order); that control keeps the pointer
// (its motion and its release) until the release. Controls that pass let their parents
// have what they leave; a stopping control ends the event there. The wheel also climbs
// past stopping controls to the first that scrolls. Touches work the same way, each
// finger by its index. While the mouse is captured for mouse look the UI ignores it.
// Keys and gamepad buttons go to the focused control and its parents, then move the
// focus with "ui_up", "ui_down", "ui_left" and "ui_right".
class UiSystem {
 public:
  static constexpr glm::vec2 DEFAULT_VIEWPORT{1280.0f, 720.0f};
  // The index under which the mouse holds a control, next to the finger indices.
  static constexpr int MOUSE_POINTER = -2;
  static constexpr float FRAME_TIME_FONT_SIZE = 16.0f;
  static constexpr float FRAME_TIME_MARGIN = 8.0f;

  explicit UiSystem(SceneTree& tree, std::vector<std::filesystem::path> font_dirs =
                                         FontLibrary::default_font_dirs());
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  SceneTree& tree() const { return _tree; }
  // The window, in pixels; the window sets it whenever its size changes.
  glm::vec2 window_size() const { return _window; }
  void set_window_size(glm::vec2 size);
  // Where the controls are laid out: the window in UI units, the window's size divided by
  // the content scale. Every control's rectangle is in these units; drawing and pointer
  // input scale them to the window's pixels, so a resized window is followed at once.
  glm::vec2 viewport_size() const { return _viewport; }
  float content_scale() const { return _content_scale; }
  // Lays the UI out for a design window: the content scale becomes the factor that fits
  // the design window into the real one, within [min_scale, max_scale]. Without a design
  // window the scale is 1 and UI units are pixels.
  void set_design_size(glm::vec2 design, float min_scale, float max_scale);
  // The player's interface size: a factor on the design window's scale. A factor above 1
  // never lays the UI out in fewer than `smallest` units (the least its screens are made
  // for): it grows as far as that leaves, and never below the scale of factor 1.
  void set_interface_size(float factor, glm::vec2 smallest);
  float interface_size() const { return _interface_size; }
  static float content_scale_for(glm::vec2 window, glm::vec2 design, float min_scale,
                                 float max_scale, float factor = 1.0f,
                                 glm::vec2 smallest = glm::vec2(0.0f));
  Theme& theme() { return _theme; }
  const Theme& theme() const { return _theme; }
  FontLibrary& fonts() { return _fonts; }

  void draw(Canvas& canvas);
  void input(InputEvent& event);

  // Layout runs at most once per change, whenever something reads a rectangle or before
  // input and drawing.
  void queue_layout() { _layout_dirty = true; }
  void ensure_layout();

  Control* focus_owner() const;
  void set_focus(Control* control);
  Control* hovered() const { return _hovered.get(); }
  // The control that a press at the screen point would reach; null over nothing.
  Control* control_at(glm::vec2 screen_point);
  // Every focusable (focus mode ALL) control on screen, in drawing order.
  std::vector<Control*> focusable_controls();
  // One line per control on screen, in drawing order: its path from the root, then the
  // rectangle of it that is seen (inside any clipping), in window pixels, as
  // "Path/To/Name X Y W H". Scripts that drive the game find what to click here.
  std::string control_report();

  // Where the frame-time readout draws, in window pixels: the bottom left corner, which the
  // screens keep free of their controls. Empty while the readout is hidden.
  Rect2 frame_time_rect();

  // A control or layer was hidden: it and its children drop focus, hover and pointers.
  void subtree_hidden(const Node* node);

  // For the interface's sounds: a button was clicked (any button, before its own `pressed`),
  // and the focus moved to a neighbour by "ui_up", "ui_down", "ui_left" or "ui_right" (not
  // when a screen gives it to a control).
  Signal<> button_clicked;
  Signal<> focus_moved;

 private:
  struct DrawItem {
    Control* control;
    int layer;
    int z;
    size_t order;
    Transform2D transform;
    glm::vec4 modulate;
    std::optional<Rect2> clip;
  };
  struct WalkState {
    int layer = 0;
    int z = 0;
    bool in_control = false;
    Transform2D transform;
    glm::vec4 modulate{1.0f};
    std::optional<Rect2> clip;
  };
  struct Hold {
    NodeRef<Control> target;
    glm::vec2 press_position;
    bool taken_over = false;
  };

  void layout_tree(Node& node);
  // The frame-time readout over everything, when the tree's FrameStats ask for it.
  void draw_frame_time(Canvas& canvas);
  void collect(Node& node, const WalkState& state, std::vector<DrawItem>& out);
  std::vector<DrawItem> draw_list();
  void update_hover(glm::vec2 screen_point);
  void pointer_press(int pointer, glm::vec2 position, bool grabs_focus, InputEvent& event);
  void pointer_release(int pointer, glm::vec2 position, InputEvent& event, bool last);
  void pointer_move(int pointer, glm::vec2 position, InputEvent& event);
  void dispatch_pointer(Control* target, InputEvent& event, bool wheel);
  void dispatch_focus_event(InputEvent& event);
  // The mouse was captured for mouse look: whatever it held lets go.
  void release_mouse_hold();

  SceneTree& _tree;
  Theme _theme;
  FontLibrary _fonts;
  void update_viewport();

  glm::vec2 _window = DEFAULT_VIEWPORT;
  glm::vec2 _viewport = DEFAULT_VIEWPORT;
  float _content_scale = 1.0f;
  std::optional<glm::vec2> _design;
  float _min_scale = 1.0f;
  float _max_scale = 1.0f;
  float _interface_size = 1.0f;
  glm::vec2 _smallest_layout{0.0f};
  bool _layout_dirty = true;
  bool _in_layout = false;
  NodeRef<Control> _focus;
  NodeRef<Control> _hovered;
  std::map<int, Hold> _holds;
  uint32_t _mouse_buttons = 0;
};

}  // namespace engine
