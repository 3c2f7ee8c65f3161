/*
 * Makes, binds and frees the pictures a frame is drawn into away from the window. ensure keeps the
 * glow pair and, when asked, the multisampled scene with its resolved copy; ensure_view keeps the
 * separate view picture, with a size and lifetime of its own. Both return early while nothing
 * changed, so they can be called every frame, and the bind functions count on the matching one
 * having run. The GL context must be current throughout, the destructor included.
 */
#include "engine/render/render_targets.hpp"

#include <algorithm>

namespace engine {
namespace {

// In half floats unless said otherwise.
GLuint make_color_texture(glm::ivec2 size, GLint format = GL_RGBA16F, GLenum type = GL_FLOAT) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, GL_RGBA, type, nullptr);
  // Only level 0 exists: GL's default minifying filter reads mipmaps and would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

// Leaves the new framebuffer bound; ensure_view counts on that when it attaches more to it.
GLuint framebuffer_for(GLuint tex) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  return fbo;
}

}  // namespace

RenderTargets::~RenderTargets() {
  release();
  release_view();
}

// GL skips the name 0 when deleting, so this also works when make_scene never ran, and the zeroed
// names let it run twice.
void RenderTargets::release() {
  glDeleteFramebuffers(1, &_scene_fbo);
  glDeleteRenderbuffers(1, &_scene_color);
  glDeleteRenderbuffers(1, &_scene_depth);
  glDeleteFramebuffers(1, &_resolved_fbo);
  glDeleteTextures(1, &_resolved_tex);
  glDeleteFramebuffers(2, _glow_fbo);
  glDeleteTextures(2, _glow_tex);
  glDeleteRenderbuffers(1, &_glow_depth);
  _glow_depth = 0;
  _scene_fbo = _scene_color = _scene_depth = _resolved_fbo = _resolved_tex = 0;
  _glow_fbo[0] = _glow_fbo[1] = _glow_tex[0] = _glow_tex[1] = 0;
}

void RenderTargets::ensure(glm::ivec2 size, bool with_scene) {
  size = glm::max(size, glm::ivec2(1));
  if (size == _size && with_scene == _with_scene) return;
  release();
  _size = size;
  _with_scene = with_scene;
  // A quarter each way: 1280 by 720 gives 320 by 180, and 3 by 3, which divides to 0, gives 1 by
  // 1.
  _glow_size = glm::max(size / 4, glm::ivec2(1));
  for (int i = 0; i < 2; ++i) {
    _glow_tex[i] = make_color_texture(_glow_size);
    _glow_fbo[i] = framebuffer_for(_glow_tex[i]);
  }
  glGenRenderbuffers(1, &_glow_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _glow_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _glow_size.x, _glow_size.y);
  // The loop above left the second framebuffer bound, and the depth buffer belongs to the first.
  glBindFramebuffer(GL_FRAMEBUFFER, _glow_fbo[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _glow_depth);
  if (with_scene) make_scene();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::make_scene() {
  glGenRenderbuffers(1, &_scene_color);
  glBindRenderbuffer(GL_RENDERBUFFER, _scene_color);
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA16F, _size.x, _size.y);
  glGenRenderbuffers(1, &_scene_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _scene_depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _size.x, _size.y);
  glGenFramebuffers(1, &_scene_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _scene_fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _scene_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _scene_depth);

  _resolved_tex = make_color_texture(_size);
  _resolved_fbo = framebuffer_for(_resolved_tex);
}

void RenderTargets::bind_scene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _scene_fbo);
  glViewport(0, 0, _size.x, _size.y);
}

void RenderTargets::resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene_fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved_fbo);
  // A multisampled source allows no scaling here, hence the equal rectangles; the samples of each
  // pixel become one value.
  glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::bind_glow(int i) const {
  glBindFramebuffer(GL_FRAMEBUFFER, _glow_fbo[i]);
  glViewport(0, 0, _glow_size.x, _glow_size.y);
}

void RenderTargets::release_view() {
  glDeleteFramebuffers(1, &_view_fbo);
  glDeleteTextures(1, &_view_color);
  glDeleteRenderbuffers(1, &_view_depth);
  glDeleteTextures(1, &_view_glow);
  _view_fbo = _view_color = _view_depth = _view_glow = 0;
  // ensure_view raises the size to at least 1, so no request equals this and the next call makes
  // the pictures anew.
  _view_size = glm::ivec2(0);
}

void RenderTargets::ensure_view(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (size == _view_size) return;
  release_view();
  _view_size = size;
  _view_color = make_color_texture(size, GL_RGBA8, GL_UNSIGNED_BYTE);
  glGenRenderbuffers(1, &_view_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _view_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  _view_fbo = framebuffer_for(_view_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _view_depth);
  // At 8 bits a channel: cheaper to a software rasteriser than half floats, written on every
  // pixel of the view.
  _view_glow = make_color_texture(size, GL_RGBA8, GL_UNSIGNED_BYTE);
  // _view_fbo is still bound here: make_color_texture changes only the texture binding.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, _view_glow, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::bind_view(bool with_glow) const {
  glBindFramebuffer(GL_FRAMEBUFFER, _view_fbo);
  // The choice of draw buffers stays with the framebuffer, so it is set at each bind; GL_NONE
  // drops the shader's second output.
  const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0,
                             with_glow ? GLenum{GL_COLOR_ATTACHMENT1} : GLenum{GL_NONE}};
  glDrawBuffers(2, buffers);
  glViewport(0, 0, _view_size.x, _view_size.y);
}

}  // namespace engine
