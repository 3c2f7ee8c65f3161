/*
 * Uploads the batched canvas vertices and draws them over the default framebuffer with a single
 * shader program. The constructor fixes the vertex layout once; flush() then sends all vertices
 * and issues one draw call per batch, in order, so later primitives cover earlier ones. Glyph
 * atlases get textures owned here, while other pictures come from the shared GpuCache. flush()
 * does not empty the lists, so without clear() the next frame would draw the same primitives
 * again.
 */
#include "engine/render/gl_canvas.hpp"

#include <cstddef>
#include <string>

#include "engine/render/gl_program.hpp"
#include "engine/render/gl_version.hpp"
#include "engine/render/gpu_cache.hpp"

namespace engine {
namespace {

// Maps canvas positions to clip space with y flipped: for a u_size of 800 by 600, (0, 0) goes to
// (-1, 1) and (800, 600) to (1, -1). The attribute locations must match the slots set in the
// constructor.
const char* const CANVAS_VS_MAIN = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec2 a_shape;
layout(location = 6) in float a_sampled;
uniform vec2 u_size;
uniform vec2 u_uv_divisor;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out vec2 v_shape;
out float v_sampled;
void main() {
  v_uv = a_uv / u_uv_divisor;
  v_color = a_color;
  v_local = a_local;
  v_half = a_half;
  v_shape = a_shape;
  v_sampled = a_sampled;
  gl_Position = vec4(a_position / u_size * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// After shaders::srgb_prelude.
const char* const CANVAS_FS_MAIN = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in vec2 v_shape;
in float v_sampled;
uniform sampler2D u_texture;
uniform int u_srgb_texture;
out vec4 frag;
float rounded_box(vec2 p, vec2 half_size, float r) {
  vec2 q = abs(p) - half_size + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  if (v_sampled > 0.5) {
    vec4 t = texture(u_texture, v_uv);
    // Pictures are sampled into linear light; the canvas works in sRGB values.
    if (u_srgb_texture != 0) t.rgb = to_srgb(t.rgb);
    frag = v_color * t;
    return;
  }
  float d = rounded_box(v_local, v_half, v_shape.x);
  if (v_shape.y > 0.0) d = abs(d) - v_shape.y * 0.5;
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  frag = vec4(v_color.rgb, v_color.a * coverage);
}
)";

}  // namespace

GlCanvas::GlCanvas(GpuCache& gpu, const ProgramCache* cache, const shaders::Variant& variant)
    : _gpu(gpu) {
  const std::string vs = std::string(GLSL_VERSION) + CANVAS_VS_MAIN;
  const std::string fs = shaders::srgb_prelude(variant) + CANVAS_FS_MAIN;
  _program = std::make_unique<GlProgram>(vs.c_str(), fs.c_str(), "canvas", cache);
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_buffer);
  glBindVertexArray(_vao);
  // The buffer must be bound before the attributes are set, because glVertexAttribPointer records
  // the buffer bound at that moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  const auto attr = [](GLuint slot, GLint n, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(CanvasVertex, position));
  attr(1, 2, offsetof(CanvasVertex, uv));
  attr(2, 4, offsetof(CanvasVertex, color));
  attr(3, 2, offsetof(CanvasVertex, local));
  attr(4, 2, offsetof(CanvasVertex, half_size));
  attr(5, 2, offsetof(CanvasVertex, shape));
  attr(6, 1, offsetof(CanvasVertex, sampled));
  glBindVertexArray(0);
  // Stands in for batches made of shapes alone, so a complete texture is bound even though their
  // shader path never samples it.
  _white = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  _white->mipmaps = false;
  _white->srgb = false;
}

GlCanvas::~GlCanvas() {
  // Deleting GL objects needs the context current, so the canvas must go before its context does.
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_buffer);
  for (auto& [_, a] : _atlases) glDeleteTextures(1, &a.name);
}

bool GlCanvas::ok() const { return _program->ok(); }

// Leaves the atlas bound to the active texture unit, which flush() relies on as it ignores the
// returned name. Texels are uploaded only on first use or after a version change.
GLuint GlCanvas::atlas_texture(const GlyphAtlas& atlas) {
  AtlasTexture& a = _atlases[&atlas];
  if (a.name && a.version != atlas.version()) {
    // New glyphs go into a new texture: the old one may still be read by the frame before,
    // which a driver would first have to finish drawing.
    glDeleteTextures(1, &a.name);
    a.name = 0;
  }
  const bool fresh = !a.name;
  if (fresh) glGenTextures(1, &a.name);
  glBindTexture(GL_TEXTURE_2D, a.name);
  if (fresh) {
    a.version = atlas.version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, atlas.pixels().data());
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return a.name;
}

void GlCanvas::flush(glm::vec2 ui_size, glm::ivec2 drawable) {
  if (vertices().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  // The canvas is layered by draw order alone, so depth testing and culling must not drop any
  // quad.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up properly: 0.5 over an empty target leaves
  // 0.5, where the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glBufferData(GL_ARRAY_BUFFER, vertices().size() * sizeof(CanvasVertex), vertices().data(),
               GL_STREAM_DRAW);
  _program->use();
  _program->set("u_size", ui_size);
  _program->set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  // Clips are in canvas units but glScissor takes framebuffer pixels; a canvas 800 wide on a
  // drawable 1600 wide gives 2.
  const glm::vec2 to_pixels = glm::vec2(drawable) / ui_size;
  for (const CanvasBatch& b : batches()) {
    if (b.atlas) {
      atlas_texture(*b.atlas);
      // Glyph coordinates are in atlas pixels, so 128 in an atlas 512 wide becomes 0.25. Texture
      // coordinates already run from 0 to 1 and are divided by 1 below.
      _program->set("u_uv_divisor", glm::vec2(b.atlas->width(), b.atlas->height()));
      _program->set("u_srgb_texture", 0);
    } else {
      const Texture& t = b.texture ? *b.texture : *_white;
      glBindTexture(GL_TEXTURE_2D, _gpu.texture(t));
      _program->set("u_uv_divisor", glm::vec2(1.0f));
      // Tells the shader to turn the sampled values back into sRGB, as an sRGB texture is read as
      // linear light.
      _program->set("u_srgb_texture", t.srgb ? 1 : 0);
    }
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      const glm::vec2 p = b.clip->position * to_pixels, s = b.clip->size * to_pixels;
      // glScissor counts from the bottom left: at scale 1 on a drawable 600 high, a clip at y 100
      // with height 50 starts at 450. Adding 0.5 rounds the size to the nearest pixel.
      glScissor(static_cast<GLint>(p.x), static_cast<GLint>(drawable.y - (p.y + s.y)),
                static_cast<GLsizei>(s.x + 0.5f), static_cast<GLsizei>(s.y + 0.5f));
    } else {
      // The scissor state outlasts a draw call, so the previous batch's clip would otherwise apply
      // here too.
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  // A scissor test left on would also limit later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine
