#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

// Where the sun's shadow map looks: an orthographic box around the part of the view
// frustum within max_distance, its centre snapped to whole texels so edges do not crawl
// while the camera moves.
struct ShadowFit {
  glm::mat4 view_proj{1.0f};
  float texel_world = 0.0f;      // the edge of one texel, in metres
  float depth_per_metre = 0.0f;  // of the stored depth, along the light

  static ShadowFit fit(const glm::vec3& light_direction, const glm::mat4& camera_world,
                       float fov_degrees, float aspect, float near, float max_distance,
                       int resolution);
};

// The depth texture the sun renders into, compared in hardware when sampled.
class ShadowMap {
 public:
  explicit ShadowMap(int resolution);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int resolution() const { return _resolution; }
  void bind_for_writing() const;
  GLuint texture() const { return _texture; }

 private:
  int _resolution;
  GLuint _fbo = 0;
  GLuint _texture = 0;
};

}  // namespace engine
