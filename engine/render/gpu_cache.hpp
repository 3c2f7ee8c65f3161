#pragma once
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/mesh.hpp"
#include "engine/resources/texture.hpp"

namespace engine {

// The GL objects made for textures and meshes within one context. Objects made under a
// context that has since gone are made again; their old names are never deleted.
class GpuCache {
 public:
  // Anisotropic filtering up to the given degree, where the driver has it; mipmapped
  // textures blend their two nearest levels or take the nearer one, and have their levels
  // made by the driver or here on the CPU (MipChain).
  GpuCache(float max_anisotropy, bool blend_mip_levels, bool cpu_mipmaps);
  ~GpuCache();

  // Uploads at the first use and whenever the texture's pixels changed.
  GLuint texture(const Texture& texture);
  // Whether texture() would upload nothing.
  bool is_uploaded(const Texture& texture) const;
  // The vertex array of a geometry, with the instance attributes left to the caller.
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLuint skin = 0;  // joints and weights, for a skinned geometry
    GLsizei index_count = 0;
  };
  const MeshBuffers& mesh(const MeshGeometry& geometry);

  float max_anisotropy() const { return _max_anisotropy; }

 private:
  std::shared_ptr<bool> _alive;
  float _max_anisotropy = 1.0f;
  bool _blend_mip_levels = true;
  bool _cpu_mipmaps = false;
};

// Vertex attribute slots shared by the 3D shaders.
enum MeshAttribute : GLuint {
  ATTR_POSITION = 0,
  ATTR_NORMAL = 1,
  ATTR_UV = 2,
  ATTR_UV_AXES = 3,
  ATTR_MODEL = 4,  // 4..7, one column each
  ATTR_ALBEDO = 8,
  ATTR_EMISSION = 9,
  ATTR_SURFACE = 10,
  ATTR_UV_SCALE = 11,
  ATTR_JOINTS = 12,
  ATTR_WEIGHTS = 13,
};

}  // namespace engine
