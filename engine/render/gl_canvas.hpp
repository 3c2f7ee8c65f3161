#pragma once
#include <map>
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/shaders.hpp"

namespace engine {

class GpuCache;
class GlProgram;
class ProgramCache;

// The UI canvas on GL: records a frame's drawing as batches, then draws them over what is
// in the default framebuffer, alpha blended, in painter's order.
class GlCanvas : public CanvasBatcher {
 public:
  // cache: where its shader program is kept between runs, or null; variant: the 3D
  // shaders' (its direct flag picks the cheaper sRGB curve for pictures).
  GlCanvas(GpuCache& gpu, const ProgramCache* cache, const shaders::Variant& variant);
  ~GlCanvas() override;

  bool ok() const;
  // ui_size: the canvas's own pixels (the window's); drawable: the framebuffer's pixels.
  void flush(glm::vec2 ui_size, glm::ivec2 drawable);

 private:
  struct AtlasTexture {
    GLuint name = 0;
    uint64_t version = 0;
  };
  GLuint atlas_texture(const GlyphAtlas& atlas);

  GpuCache& _gpu;
  std::unique_ptr<GlProgram> _program;
  GLuint _vao = 0, _buffer = 0;
  std::map<const GlyphAtlas*, AtlasTexture> _atlases;
  std::shared_ptr<Texture> _white;
};

}  // namespace engine
