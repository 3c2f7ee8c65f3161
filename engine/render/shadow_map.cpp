/*
 * Fits an orthographic light box around the slice of the camera's view from near to max_distance,
 * and owns the depth texture and framebuffer that shadow casters are drawn into. The fit is plain
 * arithmetic without GL calls, while creating, binding and destroying the map need a current GL
 * context.
 */
#include "engine/render/shadow_map.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Casters this far behind the fitted box (toward the sun) still throw their shadows into it.
constexpr float CASTER_REACH = 60.0f;

}  // namespace

ShadowFit ShadowFit::fit(const glm::vec3& light_direction, const glm::mat4& camera_world,
                         float fov_degrees, float aspect, float near, float max_distance,
                         int resolution) {
  const float t = std::tan(glm::radians(fov_degrees) * 0.5f);
  glm::vec3 corners[8];
  glm::vec3 center(0.0f);
  // The bits of i pick the corner: 1 for right, 2 for top, 4 for the far end. So i = 5 is right,
  // bottom, far; the camera looks down -z.
  for (int i = 0; i < 8; ++i) {
    const float z = (i & 4) ? max_distance : near;
    const glm::vec3 local((i & 1 ? 1.0f : -1.0f) * z * t * aspect, (i & 2 ? 1.0f : -1.0f) * z * t, -z);
    corners[i] = glm::vec3(camera_world * glm::vec4(local, 1.0f));
    center += corners[i] / 8.0f;
  }
  // A sphere around the corners' mean keeps its size whichever way the camera faces, which a tight
  // box would not.
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // A radius that moves in steps keeps the texel size steady while the camera turns.
  radius = std::ceil(radius * 2.0f) * 0.5f;

  const glm::vec3 dir = glm::normalize(light_direction);
  // lookAt() crosses the viewing direction with up, so a nearly vertical light needs another axis
  // or the matrix degenerates.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(center - dir * radius, center, up);
  const float texel = 2.0f * radius / static_cast<float>(resolution);
  // Snap the box to whole texels in the light's own plane.
  const glm::vec4 origin = view * glm::vec4(center, 1.0f);
  const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
  // The eye stands one radius before the centre, so the sphere covers depths 0 to 2 * radius, and
  // the negative near plane takes in casters behind the eye. With radius 20 the range is 60 + 40 =
  // 100 metres, making one metre 0.01 of the stored depth.
  const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, -CASTER_REACH, 2.0f * radius);
  return {proj * view, texel, 1.0f / (2.0f * radius + CASTER_REACH)};
}

ShadowMap::ShadowMap(int resolution) : _resolution(resolution) {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling yields the outcome of reference <= stored depth, 1 meaning lit, and linear filtering
  // blends the outcomes of neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  // With no colour attachment, colour output and reading are switched off so that the framebuffer
  // counts as complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &_fbo);
  glDeleteTextures(1, &_texture);
}

// Changes the bound framebuffer and the viewport and clears nothing; clearing and restoring are
// left to the caller.
void ShadowMap::bind_for_writing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, _resolution, _resolution);
}

}  // namespace engine
