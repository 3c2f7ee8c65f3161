/*
 * Turns textures and mesh geometries into GL objects on first request and hands back the existing
 * ones afterwards. The GL names live with the texture or geometry itself, in its gpu member,
 * tagged with a weak reference to the cache's _alive flag. Once that flag is gone, their
 * destructors make no GL calls, and another cache builds its own. A texture is uploaded again when
 * its revision changes, while a geometry is uploaded once.
 */
#include "engine/render/gpu_cache.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/render/mip_chain.hpp"

namespace engine {
namespace {

class GpuTexture : public GpuResource {
 public:
  explicit GpuTexture(std::weak_ptr<bool> context) : context(std::move(context)) {
    glGenTextures(1, &name);
  }
  ~GpuTexture() override {
    if (!context.expired()) glDeleteTextures(1, &name);
  }
  std::weak_ptr<bool> context;
  GLuint name = 0;
};

class GpuMesh : public GpuResource {
 public:
  explicit GpuMesh(std::weak_ptr<bool> context) : context(std::move(context)) {}
  ~GpuMesh() override {
    if (context.expired()) return;
    glDeleteVertexArrays(1, &buffers.vao);
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
    if (buffers.skin) glDeleteBuffers(1, &buffers.skin);
  }
  std::weak_ptr<bool> context;
  GpuCache::MeshBuffers buffers;
};

// Null when nothing was made yet, when the object is of another kind, or when it belongs to
// another cache; lock() on an expired reference gives null, which never equals a living flag.
template <class T>
T* live(const std::unique_ptr<GpuResource>& gpu, const std::shared_ptr<bool>& alive) {
  auto* r = dynamic_cast<T*>(gpu.get());
  return r && r->context.lock() == alive ? r : nullptr;
}

}  // namespace

GpuCache::GpuCache(float max_anisotropy, bool blend_mip_levels, bool cpu_mipmaps)
    : _alive(std::make_shared<bool>(true)),
      _blend_mip_levels(blend_mip_levels),
      _cpu_mipmaps(cpu_mipmaps) {
  // Stays at 1, meaning off, without the extension; otherwise a driver limit of 16 and a request
  // for 8 give 8.
  if (max_anisotropy > 1.0f && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &_max_anisotropy);
    _max_anisotropy = std::min(_max_anisotropy, max_anisotropy);
  }
}

// Releases _alive, the only lasting strong reference, so resources that outlive the cache skip
// their deletes.
GpuCache::~GpuCache() = default;

// Leaves the texture bound only after an upload, so callers bind the returned name themselves.
GLuint GpuCache::texture(const Texture& tex) {
  auto* gpu = live<GpuTexture>(tex.gpu, _alive);
  if (!gpu) {
    tex.gpu = std::make_unique<GpuTexture>(_alive);
    gpu = static_cast<GpuTexture*>(tex.gpu.get());
    // A new name has no image; resetting the revision forces the upload below, provided revision()
    // is not 0 itself.
    tex.gpu_revision = 0;
  }
  if (tex.gpu_revision == tex.revision()) return gpu->name;
  tex.gpu_revision = tex.revision();

  glBindTexture(GL_TEXTURE_2D, gpu->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = tex.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  // An empty picture becomes one transparent texel, so the name can still be sampled.
  const bool empty = tex.width() == 0 || tex.height() == 0;
  static const uint8_t CLEAR[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, internal, empty ? 1 : tex.width(), empty ? 1 : tex.height(), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, empty ? CLEAR : tex.pixels().data());
  const bool nearest = tex.filter == Texture::Filter::NEAREST;
  const GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  // The levels are computed from the pixels, so this comes before they are released.
  if (tex.mipmaps && _cpu_mipmaps) {
    const auto levels = MipChain::below(tex.width(), tex.height(), tex.pixels(), tex.srgb);
    for (size_t i = 0; i < levels.size(); ++i)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), internal, levels[i].width,
                   levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
    // Three levels below the base give a last level of 3; a chain that ends before the level GL
    // expects would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  } else if (tex.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  // The driver has its own copy now.
  tex.release_pixels();
  if (tex.mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? (_blend_mip_levels ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                            : (_blend_mip_levels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST));
    if (_max_anisotropy > 1.0f)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, _max_anisotropy);
  } else {
    // GL's default minifying filter expects mip levels, so without them it has to be replaced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  }
  return gpu->name;
}

bool GpuCache::is_uploaded(const Texture& tex) const {
  return live<GpuTexture>(tex.gpu, _alive) && tex.gpu_revision == tex.revision();
}

// The reference points into geometry.gpu and lasts as long as that object.
const GpuCache::MeshBuffers& GpuCache::mesh(const MeshGeometry& geometry) {
  if (auto* gpu = live<GpuMesh>(geometry.gpu, _alive)) return gpu->buffers;
  auto owned = std::make_unique<GpuMesh>(_alive);
  MeshBuffers& b = owned->buffers;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vertices);
  glGenBuffers(1, &b.indices);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER, geometry.vertices().size() * sizeof(MeshVertex),
               geometry.vertices().data(), GL_STATIC_DRAW);
  // The index buffer binding is part of the vertex array, so the array is bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, geometry.indices().size() * sizeof(uint32_t),
               geometry.indices().data(), GL_STATIC_DRAW);
  const auto attr = [](GLuint slot, GLint n, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attr(ATTR_POSITION, 3, offsetof(MeshVertex, position));
  attr(ATTR_NORMAL, 3, offsetof(MeshVertex, normal));
  attr(ATTR_UV, 2, offsetof(MeshVertex, uv));
  attr(ATTR_UV_AXES, 2, offsetof(MeshVertex, uv_axes));
  if (const auto& skin = geometry.skin_weights(); !skin.empty()) {
    glGenBuffers(1, &b.skin);
    glBindBuffer(GL_ARRAY_BUFFER, b.skin);
    glBufferData(GL_ARRAY_BUFFER, skin.size() * sizeof(SkinWeights), skin.data(), GL_STATIC_DRAW);
    // These slots read from the skin buffer, because glVertexAttribPointer captures the buffer
    // bound at the time of the call.
    for (const auto& [slot, offset] : {std::pair{ATTR_JOINTS, offsetof(SkinWeights, joints)},
                                       std::pair{ATTR_WEIGHTS, offsetof(SkinWeights, weights)}}) {
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(SkinWeights),
                            reinterpret_cast<const void*>(offset));
    }
  }
  // Unbound so that later index buffer binds do not change this array.
  glBindVertexArray(0);
  b.index_count = static_cast<GLsizei>(geometry.indices().size());
  geometry.gpu = std::move(owned);
  return static_cast<GpuMesh*>(geometry.gpu.get())->buffers;
}

}  // namespace engine
