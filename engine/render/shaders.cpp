#include "engine/render/shaders.hpp"

namespace engine::shaders {

// The vertex stage's skinning, shared by the scene and the shadow pass: up to four joints
// per vertex, the identity for an object without bones.
#define SKINNING \
  "layout(location = 12) in vec4 a_joints;\n" \
  "layout(location = 13) in vec4 a_weights;\n" \
  "uniform int u_skinned;\n" \
  "uniform mat4 u_joints[64];\n" \
  "mat4 skin_matrix() {\n" \
  "  if (u_skinned == 0) return mat4(1.0);\n" \
  "  ivec4 j = ivec4(a_joints + 0.5);\n" \
  "  return u_joints[j.x] * a_weights.x + u_joints[j.y] * a_weights.y +\n" \
  "         u_joints[j.z] * a_weights.z + u_joints[j.w] * a_weights.w;\n" \
  "}\n"

const char* const SCENE_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv_axes;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_albedo;
layout(location = 9) in vec4 i_emission;
layout(location = 10) in vec4 i_surface;
layout(location = 11) in vec4 i_uv_scale;
)" SKINNING R"(uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_albedo;
out vec3 v_emission;
out vec2 v_surface;
void main() {
  mat4 model = i_model * skin_matrix();
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // Inverse transpose of rotation x scale, without an inverse.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(s2, vec3(1e-12)));
  vec3 sc = i_uv_scale.xyz;
  v_uv = a_uv * vec2(sc[int(a_uv_axes.x)], sc[int(a_uv_axes.y)]) + i_surface.zw;
  v_world = world.xyz;
  v_albedo = i_albedo;
  v_emission = i_emission.rgb;
  v_surface = i_surface.xy;
  gl_Position = u_view_proj * world;
}
)";

const char* const SCENE_FS = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_albedo;
in vec3 v_emission;
in vec2 v_surface;
uniform sampler2D u_albedo_tex;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_light_view_proj;
uniform int u_unshaded;
uniform int u_shadows;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform float u_ambient_energy;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
uniform vec2 u_shadow_texel;   // one texel in shadow uv; its size in metres
uniform float u_shadow_bias;   // in stored depth
uniform float u_shadow_blur;
out vec4 frag;

const float PI = 3.14159265;

vec3 sky(vec3 d) {
  float y = d.y;
  if (y >= 0.0) return mix(u_sky_horizon, u_sky_top, pow(y, 0.55));
  return mix(u_sky_horizon, u_ground, pow(min(-y * 3.0, 1.0), 0.7));
}

float shadow_at(vec3 world, vec3 n, float ndl) {
  // Push the lookup off the surface, more so where the light grazes it.
  float slope = sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.2);
  vec3 p = world + n * u_shadow_texel.y * (1.0 + slope) * 1.2;
  vec4 ls = u_light_view_proj * vec4(p, 1.0);
  vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  c.z -= u_shadow_bias;
  float r = u_shadow_blur * u_shadow_texel.x;
  float sum = 0.0;
  // A rotated 3x3 grid of hardware-filtered taps: a soft edge at nine lookups.
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      vec2 o = vec2(float(i) * 0.94 + float(j) * 0.34, float(j) * 0.94 - float(i) * 0.34);
      sum += texture(u_shadow_map, vec3(c.xy + o * r, c.z));
    }
  return sum / 9.0;
}

void main() {
  vec4 tex = texture(u_albedo_tex, v_uv);
  vec4 albedo = v_albedo * tex;
  if (u_unshaded != 0) {
    frag = vec4(albedo.rgb + v_emission, albedo.a);
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_eye - v_world);
  vec3 l = -u_light_dir;
  float metallic = clamp(v_surface.x, 0.0, 1.0);
  float rough = clamp(v_surface.y, 0.04, 1.0);
  float ndl = max(dot(n, l), 0.0);
  float ndv = max(dot(n, v), 1e-3);
  vec3 f0 = mix(vec3(0.04), albedo.rgb, metallic);

  vec3 direct = vec3(0.0);
  if (ndl > 0.0) {
    vec3 h = normalize(v + l);
    float ndh = max(dot(n, h), 0.0);
    float a = rough * rough;
    float a2 = a * a;
    float dd = ndh * ndh * (a2 - 1.0) + 1.0;
    float d = a2 / (PI * dd * dd);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float g = ndv / (ndv * (1.0 - k) + k) * ndl / (ndl * (1.0 - k) + k);
    vec3 f = f0 + (1.0 - f0) * pow(1.0 - max(dot(v, h), 0.0), 5.0);
    vec3 specular = d * g * f / (4.0 * ndv * ndl + 1e-4);
    vec3 kd = (1.0 - f) * (1.0 - metallic);
    float sh = u_shadows != 0 ? shadow_at(v_world, n, ndl) : 1.0;
    direct = (kd * albedo.rgb + specular * PI) * u_light_color * ndl * sh;
  }

  // Light from all around: a little brighter from above, and a sky reflection for metals.
  float hemi = 0.85 + 0.15 * n.y;
  vec3 fa = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow(1.0 - ndv, 5.0);
  vec3 env = mix(u_ambient, sky(reflect(-v, n)), 0.5) * u_ambient_energy;
  vec3 ambient = u_ambient * u_ambient_energy * hemi * albedo.rgb * (1.0 - metallic) +
                 env * fa * (1.0 - 0.6 * rough);
  frag = vec4(direct + ambient + v_emission, albedo.a);
}
)";

const char* const DEPTH_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
)" SKINNING R"(uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (i_model * skin_matrix() * vec4(a_position, 1.0)); }
)";

const char* const DEPTH_FS = R"(#version 330 core
void main() {}
)";

// One triangle over the whole view; the sky sets u_depth to 1 (the far plane), so it
// fills only what the opaque objects left empty.
const char* const FULLSCREEN_VS = R"(#version 330 core
uniform float u_depth;
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, u_depth, 1.0);
}
)";

const char* const SKY_FS = R"(#version 330 core
in vec2 v_uv;
uniform mat4 u_inv_view_proj;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
out vec4 frag;
void main() {
  vec4 far = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  float y = d.y;
  vec3 c = y >= 0.0 ? mix(u_sky_horizon, u_sky_top, pow(y, 0.55))
                    : mix(u_sky_horizon, u_ground, pow(min(-y * 3.0, 1.0), 0.7));
  float sun = max(dot(d, -u_light_dir), 0.0);
  c += u_light_color * (pow(sun, 900.0) * 6.0 + pow(sun, 12.0) * 0.12);
  frag = vec4(c, 1.0);
}
)";

// The part of the picture brighter than white, at a quarter of the size.
const char* const BRIGHT_FS = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
out vec4 frag;
void main() {
  vec3 c = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2((i & 1) == 0 ? -1.0 : 1.0, (i & 2) == 0 ? -1.0 : 1.0) * u_texel;
    c += texture(u_source, v_uv + o).rgb;
  }
  c *= 0.25;
  float l = max(max(c.r, c.g), c.b);
  frag = vec4(c * (max(l - 0.9, 0.0) / max(l, 1e-4)), 1.0);
}
)";

const char* const BLUR_FS = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
out vec4 frag;
void main() {
  const float w[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
  vec3 c = texture(u_source, v_uv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(u_source, v_uv + u_step * float(i)).rgb * w[i];
    c += texture(u_source, v_uv - u_step * float(i)).rgb * w[i];
  }
  frag = vec4(c, 1.0);
}
)";

// Exposure, glow, a soft shoulder above 0.75 that keeps colours below it as they are, sRGB.
const char* const COMPOSITE_FS = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_strength;
uniform float u_exposure;
out vec4 frag;
vec3 shoulder(vec3 x) {
  const float a = 0.75;
  vec3 over = max(x - a, 0.0);
  return min(x, vec3(a)) + (1.0 - a) * (1.0 - exp(-over / (1.0 - a)));
}
vec3 to_srgb(vec3 c) {
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
  vec3 c = texture(u_scene, v_uv).rgb + texture(u_glow, v_uv).rgb * u_glow_strength;
  c = to_srgb(clamp(shoulder(c * u_exposure), 0.0, 1.0));
  // A touch of noise against banding in the sky gradient.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  frag = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

#undef SKINNING

}  // namespace engine::shaders
