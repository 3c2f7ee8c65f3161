#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

// The off-screen pictures of one frame: the scene in HDR (multisampled, then resolved), when
// the frame is not drawn straight into the window, and two small ones for the glow; the
// first of those has a depth buffer, for drawing the glowing surfaces into it directly.
// Drawn straight but smaller than the window, the 3D view has a picture of its own, which
// is stretched over the window at the end, and beside it a second one of the same size that
// its surfaces write the part of their light that glows into.
class RenderTargets {
 public:
  explicit RenderTargets(int samples) : _samples(samples) {}
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // Remakes the pictures when the size or the need for the HDR scene changed.
  void ensure(glm::ivec2 size, bool with_scene);
  glm::ivec2 size() const { return _size; }
  glm::ivec2 glow_size() const { return _glow_size; }

  void bind_scene() const;
  // Copies the multisampled scene into the texture the later passes read.
  void resolve() const;
  GLuint scene_texture() const { return _resolved_tex; }
  void bind_glow(int i) const;
  GLuint glow_texture(int i) const { return _glow_tex[i]; }

  // The picture of a 3D view drawn straight but smaller than the window.
  void ensure_view(glm::ivec2 size);
  // The view's picture to draw into, with or without its glow.
  void bind_view(bool with_glow) const;
  GLuint view_texture() const { return _view_color; }
  GLuint view_glow_texture() const { return _view_glow; }

 private:
  void release();
  void release_view();
  void make_scene();

  int _samples;
  glm::ivec2 _size{0};
  glm::ivec2 _glow_size{0};
  bool _with_scene = false;
  GLuint _scene_fbo = 0, _scene_color = 0, _scene_depth = 0;
  GLuint _resolved_fbo = 0, _resolved_tex = 0;
  GLuint _glow_fbo[2] = {0, 0}, _glow_tex[2] = {0, 0};
  GLuint _glow_depth = 0;
  glm::ivec2 _view_size{0};
  GLuint _view_fbo = 0, _view_color = 0, _view_depth = 0, _view_glow = 0;
};

}  // namespace engine
