#include "engine/render/shaders.hpp"

#include "engine/render/gl_version.hpp"

namespace engine::shaders {
namespace {

std::string header(const Variant& v) {
  return std::string(GLSL_VERSION) + "#define DIRECT " + (v.direct ? "1" : "0") +
         "\n#define SHADOW_TAPS " + std::to_string(v.shadow_taps) + "\n#define MATTE " +
         std::string(v.matte ? "1" : "0") + "\n#define UNROLLED " + (v.unrolled ? "1" : "0") +
         "\n#define GLOW_OUT " + (v.glow_out ? "1" : "0") + "\n#define VIEW_GLOW_RANGE " +
         std::to_string(VIEW_GLOW_RANGE) + "\n";
}

// The instance attributes every 3D object carries (see InstanceData).
const char* const INSTANCE_ATTRIBUTES = R"(
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_albedo;
layout(location = 9) in vec4 i_emission;
layout(location = 10) in vec4 i_surface;
layout(location = 11) in vec4 i_uv_scale;
)";

// A sphere's quad: the corner this vertex makes, from -1 to 1 on both axes. Four vertices of
// a strip per instance, or unrolled, six of two triangles for each sphere of the draw.
const char* const SPHERE_CORNER = R"(
vec2 sphere_corner() {
#if UNROLLED
  int i = gl_VertexID % 6;
  int k = i < 3 ? i : (i == 5 ? 3 : 5 - i);
#else
  int k = gl_VertexID;
#endif
  return vec2(float(k & 1), float(k >> 1)) * 2.0 - 1.0;
}
)";

// Linear light 0..1 to sRGB values. Drawing straight into the window, every pixel of the
// frame runs this, so the curve comes from square roots (a fit within a third of an 8-bit
// step) in place of a power.
const char* const SRGB = R"(
vec3 to_srgb(vec3 c) {
#if DIRECT
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
#else
  vec3 curve = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
#endif
  return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
)";

// Exposure, a soft shoulder above 0.75 that keeps colours below it as they are, sRGB, and a
// touch of noise against banding in the gradients, from a cheap hash.
const char* const TONE = R"(
uniform float u_exposure;
vec3 shoulder(vec3 x) {
  const float a = 0.75;
  vec3 over = max(x - a, 0.0);
  return min(x, vec3(a)) + (1.0 - a) * (1.0 - exp(-over / (1.0 - a)));
}
vec3 to_display(vec3 c) {
  c = to_srgb(clamp(shoulder(c * u_exposure), 0.0, 1.0));
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  return c + (n - 0.5) / 255.0;
}
)";

// The environment's vertical gradient.
const char* const SKY_GRADIENT = R"(
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
vec3 sky(vec3 d) {
  // One power for either half: a software rasteriser works out both sides of a branch.
  bool up = d.y >= 0.0;
  float t = pow(up ? d.y : min(-d.y * 3.0, 1.0), up ? 0.55 : 0.7);
  return mix(u_sky_horizon, up ? u_sky_top : u_ground, t);
}
)";

// Lighting shared by meshes and spheres: the sun with its shadow, light from all around,
// emission; then, drawing straight into the window, the tone curve. With u_glow_source set
// the surface gives only the part of its light that glows, for the small glow picture; with
// GLOW_OUT it gives that part beside its colour, into the view's second picture.
const char* const LIGHTING = R"(
uniform sampler2D u_albedo_tex;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_light_view_proj;
uniform int u_unshaded;
uniform int u_shadows;
uniform int u_glow_source;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform float u_ambient_energy;
uniform vec2 u_shadow_texel;   // one texel in shadow uv; its size in metres
uniform float u_shadow_bias;   // in stored depth
uniform float u_shadow_blur;
#if GLOW_OUT
layout(location = 0) out vec4 frag;
layout(location = 1) out vec4 glow_frag;
#else
out vec4 frag;
#endif

const float PI = 3.14159265;

float shadow_at(vec3 world, vec3 n, float ndl) {
  // Push the lookup off the surface, more so where the light grazes it.
  float slope = sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.2);
  vec3 p = world + n * u_shadow_texel.y * (1.0 + slope) * 1.2;
  vec4 ls = u_light_view_proj * vec4(p, 1.0);
  vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  c.z -= u_shadow_bias;
#if SHADOW_TAPS == 1
  // One hardware-filtered tap: an edge as soft as one texel of the map.
  return texture(u_shadow_map, c);
#else
  float r = u_shadow_blur * u_shadow_texel.x;
  float sum = 0.0;
#endif
#if SHADOW_TAPS == 4
  // A rotated 2x2 grid of hardware-filtered taps: each already blends four texels.
  for (int i = 0; i < 4; ++i) {
    vec2 g = vec2(float(i & 1), float(i >> 1)) * 2.0 - 1.0;
    vec2 o = vec2(g.x * 0.94 + g.y * 0.34, g.y * 0.94 - g.x * 0.34) * 0.75;
    sum += texture(u_shadow_map, vec3(c.xy + o * r, c.z));
  }
  return sum / 4.0;
#elif SHADOW_TAPS == 9
  // A rotated 3x3 grid of hardware-filtered taps: a soft edge at nine lookups.
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      vec2 o = vec2(float(i) * 0.94 + float(j) * 0.34, float(j) * 0.94 - float(i) * 0.34);
      sum += texture(u_shadow_map, vec3(c.xy + o * r, c.z));
    }
  return sum / 9.0;
#endif
}

vec3 glow_part(vec3 c) {
  float l = max(max(c.r, c.g), c.b);
  return c * (max(l - 0.9, 0.0) / max(l, 1e-4));
}

// n faces the viewer.
vec3 shade(vec3 world, vec3 n, vec4 albedo, vec3 emission, vec2 surface) {
#if MATTE
  // The full model below at roughness 1, where its highlight spreads evenly (D = 1/pi) and
  // its reflection of the surroundings is a flat 4 %: the same light for less work.
  vec3 v = normalize(u_eye - world);
  vec3 l = -u_light_dir;
  float ndl = max(dot(n, l), 0.0);
  float ndv = max(dot(n, v), 1e-3);
  vec3 direct = vec3(0.0);
  if (ndl > 0.0) {
    float vh = 1.0 - max(dot(v, normalize(v + l)), 0.0);
    float vh2 = vh * vh;
    float f = 0.04 + 0.96 * (vh2 * vh2 * vh);
    float sh = u_shadows != 0 ? shadow_at(world, n, ndl) : 1.0;
    direct = ((1.0 - f) * albedo.rgb + f / ((ndv + 1.0) * (ndl + 1.0))) * u_light_color * ndl * sh;
  }
  float hemi = 0.85 + 0.15 * n.y;
  return direct + u_ambient * u_ambient_energy * (hemi * albedo.rgb + 0.016) + emission;
#else
  vec3 v = normalize(u_eye - world);
  vec3 l = -u_light_dir;
  float metallic = clamp(surface.x, 0.0, 1.0);
  float rough = clamp(surface.y, 0.04, 1.0);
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
    float vh = 1.0 - max(dot(v, h), 0.0);
    float vh2 = vh * vh;
    vec3 f = f0 + (1.0 - f0) * (vh2 * vh2 * vh);
    vec3 specular = d * g * f / (4.0 * ndv * ndl + 1e-4);
    vec3 kd = (1.0 - f) * (1.0 - metallic);
    float sh = u_shadows != 0 ? shadow_at(world, n, ndl) : 1.0;
    direct = (kd * albedo.rgb + specular * PI) * u_light_color * ndl * sh;
  }

  // Light from all around: a little brighter from above, and a sky reflection for metals.
  float hemi = 0.85 + 0.15 * n.y;
  float nv = 1.0 - ndv;
  float nv2 = nv * nv;
  vec3 fa = f0 + (max(vec3(1.0 - rough), f0) - f0) * (nv2 * nv2 * nv);
  vec3 env = mix(u_ambient, sky(reflect(-v, n)), 0.5) * u_ambient_energy;
  vec3 ambient = u_ambient * u_ambient_energy * hemi * albedo.rgb * (1.0 - metallic) +
                 env * fa * (1.0 - 0.6 * rough);
  return direct + ambient + emission;
#endif
}

// The colour written for a surface of this light.
vec4 finish(vec3 c, float alpha) {
#if DIRECT
  return vec4(to_display(c), alpha);
#else
  return vec4(c, alpha);
#endif
}

// For the glow picture, the part of a surface's light that glows; true when drawing it.
bool glow_source(vec4 albedo, vec3 emission, out vec4 color) {
  if (u_glow_source == 0) return false;
  color = vec4(glow_part(u_unshaded != 0 ? albedo.rgb + emission : emission), 1.0);
  return true;
}

// The colour written for a surface: its own colour where it is unshaded, else its light.
// One finish for both, since a software rasteriser works out both sides of a branch. Its
// glow goes out at alpha 0, so that a see-through surface, blended, leaves the glow behind
// it as it was: see-through surfaces add no glow, as when the glow is drawn into the window.
vec4 surface(vec4 albedo, vec3 emission, vec3 light) {
#if GLOW_OUT
  glow_frag = vec4(glow_part(u_unshaded != 0 ? albedo.rgb + emission : emission) /
                   VIEW_GLOW_RANGE, 0.0);
#endif
  return finish(u_unshaded != 0 ? albedo.rgb + emission : light, albedo.a);
}
)";

// The vertex stage's skinning, for the scene and the shadow pass: up to four joints per
// vertex (u_joints holds Skin::MAX_JOINTS), the identity for an object without bones.
const char* const SKINNING = R"(
layout(location = 12) in vec4 a_joints;
layout(location = 13) in vec4 a_weights;
uniform int u_skinned;
uniform mat4 u_joints[64];
mat4 skin_matrix() {
  if (u_skinned == 0) return mat4(1.0);
  ivec4 j = ivec4(a_joints + 0.5);
  return u_joints[j.x] * a_weights.x + u_joints[j.y] * a_weights.y +
         u_joints[j.z] * a_weights.z + u_joints[j.w] * a_weights.w;
}
)";

const char* const SCENE_VS_MAIN = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv_axes;
uniform mat4 u_view_proj;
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

const char* const SCENE_FS_MAIN = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_albedo;
in vec3 v_emission;
in vec2 v_surface;
void main() {
  vec4 albedo = v_albedo * texture(u_albedo_tex, v_uv);
  if (glow_source(albedo, v_emission, frag)) return;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  frag = surface(albedo, v_emission, shade(v_world, n, albedo, v_emission, v_surface));
}
)";

// The quad stands at the sphere's centre, square to the line of sight, just large enough to
// hold its outline seen from the eye.
const char* const SPHERE_VS_MAIN = R"(
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform float u_radius;  // of the sphere geometry, before the instance's scale
out vec3 v_world;
flat out vec3 v_center;
flat out float v_radius;
flat out mat3 v_axes;
flat out vec4 v_albedo;
flat out vec3 v_emission;
flat out vec4 v_surface;
flat out vec2 v_uv_scale;
void main() {
  mat3 m = mat3(i_model);
  vec3 c = i_model[3].xyz;
  float r = u_radius * max(length(m[0]), max(length(m[1]), length(m[2])));
  vec3 to_eye = u_eye - c;
  float d = length(to_eye);
  vec3 f = to_eye / max(d, 1e-6);
  vec3 right = normalize(cross(abs(f.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), f));
  vec3 up = cross(f, right);
  vec2 corner = sphere_corner();
  vec3 world = c + (right * corner.x + up * corner.y) * r * d / sqrt(max(d * d - r * r, 1e-8));
  v_world = world;
  v_center = c;
  v_radius = r;
  v_axes = m;
  v_albedo = i_albedo;
  v_emission = i_emission.rgb;
  v_surface = i_surface;
  v_uv_scale = i_uv_scale.xy;
  // An eye inside the sphere sees its inside, which is never drawn.
  gl_Position = d > r ? u_view_proj * vec4(world, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// The ray through the pixel meets the sphere, or the pixel is not part of it. Texture
// coordinates as on the sphere mesh: u around the y axis from +z, v from the top pole.
const char* const SPHERE_FS_MAIN = R"(
uniform mat4 u_view_proj;
in vec3 v_world;
flat in vec3 v_center;
flat in float v_radius;
flat in mat3 v_axes;
flat in vec4 v_albedo;
flat in vec3 v_emission;
flat in vec4 v_surface;
flat in vec2 v_uv_scale;
void main() {
  vec3 ray = normalize(v_world - u_eye);
  vec3 oc = u_eye - v_center;
  float b = dot(oc, ray);
  float h = b * b - dot(oc, oc) + v_radius * v_radius;
  if (h < 0.0) discard;
  vec3 p = u_eye + ray * (-b - sqrt(h));
  vec3 n = (p - v_center) / v_radius;
  vec4 clip = u_view_proj * vec4(p, 1.0);
  gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;

  vec3 local = normalize(transpose(v_axes) * n);
  float u = atan(local.x, local.z) / (2.0 * PI);
  vec2 uv = vec2(fract(u), acos(clamp(local.y, -1.0, 1.0)) / PI);
  // Across the seam u jumps by one; its neighbour without a jump there gives the footprint.
  vec2 seamless = vec2(fract(u + 0.5) - 0.5, uv.y);
  vec2 dx = dFdx(uv), dy = dFdy(uv);
  vec2 sdx = dFdx(seamless), sdy = dFdy(seamless);
  if (abs(sdx.x) + abs(sdy.x) < abs(dx.x) + abs(dy.x)) {
    dx = sdx;
    dy = sdy;
  }
  vec4 tex = textureGrad(u_albedo_tex, uv * v_uv_scale + v_surface.zw, dx * v_uv_scale,
                         dy * v_uv_scale);
  vec4 albedo = v_albedo * tex;
  if (glow_source(albedo, v_emission, frag)) return;
  frag = surface(albedo, v_emission, shade(p, n, albedo, v_emission, v_surface.xy));
}
)";

const char* const DEPTH_VS_MAIN = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (i_model * skin_matrix() * vec4(a_position, 1.0)); }
)";

const char* const DEPTH_FS_MAIN = R"(
void main() {}
)";

const char* const SPHERE_DEPTH_VS_MAIN = R"(
uniform mat4 u_view_proj;
uniform vec3 u_light_dir;
uniform float u_radius;
out vec2 v_corner;
flat out float v_radius;
void main() {
  mat3 m = mat3(i_model);
  float r = u_radius * max(length(m[0]), max(length(m[1]), length(m[2])));
  vec3 f = -u_light_dir;
  vec3 right = normalize(cross(abs(f.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), f));
  vec3 up = cross(f, right);
  v_corner = sphere_corner();
  v_radius = r;
  vec3 world = i_model[3].xyz + (right * v_corner.x + up * v_corner.y) * r;
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// The light's projection is orthographic: depth grows evenly along the light.
const char* const SPHERE_DEPTH_FS_MAIN = R"(
uniform float u_depth_per_metre;
in vec2 v_corner;
flat in float v_radius;
void main() {
  float q = dot(v_corner, v_corner);
  if (q > 1.0) discard;
  gl_FragDepth = gl_FragCoord.z - sqrt(1.0 - q) * v_radius * u_depth_per_metre;
}
)";

// One triangle over the whole view.
const char* const FULLSCREEN_VS_MAIN = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky at the far plane, behind everything. The way through a pixel changes evenly
// across the view, so the corners' ways, blended, give every pixel's.
const char* const SKY_VS_MAIN = R"(
uniform mat4 u_inv_view_proj;
out vec3 v_way;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
  vec4 near = u_inv_view_proj * vec4(p, -1.0, 1.0);
  v_way = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FS_MAIN = R"(
in vec3 v_way;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
#if GLOW_OUT
layout(location = 0) out vec4 frag;
layout(location = 1) out vec4 glow_frag;
#else
out vec4 frag;
#endif
void main() {
#if GLOW_OUT
  glow_frag = vec4(0.0);
#endif
  vec3 d = normalize(v_way);
  vec3 c = sky(d);
  float sun = max(dot(d, -u_light_dir), 0.0);
  // The sun's disc, sun^900, as exp(900 (sun - 1)): the same where it is not zero.
  float halo = sun * sun;
  halo *= halo;
  c += u_light_color * (exp2((sun - 1.0) * 1298.4) * 6.0 + halo * halo * halo * 0.12);
#if DIRECT
  frag = vec4(to_display(c), 1.0);
#else
  frag = vec4(c, 1.0);
#endif
}
)";

// The part of the picture brighter than u_cut, at a quarter of the size (all of it at 0),
// times u_gain.
const char* const BRIGHT_FS_MAIN = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_cut;
uniform float u_gain;
out vec4 frag;
void main() {
  vec3 c = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2((i & 1) == 0 ? -1.0 : 1.0, (i & 2) == 0 ? -1.0 : 1.0) * u_texel;
    c += texture(u_source, v_uv + o).rgb;
  }
  c *= 0.25 * u_gain;
  float l = max(max(c.r, c.g), c.b);
  frag = vec4(c * (max(l - u_cut, 0.0) / max(l, 1e-4)), 1.0);
}
)";

// A Gaussian of 4.56 steps' deviation out to 14 steps on either side, its taps read in pairs
// by the texture's filtering: as wide and as smooth as two rounds of a narrower one.
const char* const BLUR_FS_MAIN = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
out vec4 frag;
void main() {
  const float w[8] = float[](0.0876136, 0.1651113, 0.1301969, 0.0848941, 0.0457718, 0.0204054,
                             0.0075215, 0.0022922);
  const float o[8] = float[](0.0, 1.4820, 3.4580, 5.4343, 7.4108, 9.3877, 11.3652, 13.3432);
  vec3 c = texture(u_source, v_uv).rgb * w[0];
  for (int i = 1; i < 8; ++i) {
    c += texture(u_source, v_uv + u_step * o[i]).rgb * w[i];
    c += texture(u_source, v_uv - u_step * o[i]).rgb * w[i];
  }
  frag = vec4(c, 1.0);
}
)";

// A picture over the whole target, smoothly: a software rasteriser spreads a draw over its
// threads, where it copies with one.
const char* const STRETCH_FS_MAIN = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 frag;
void main() { frag = texture(u_source, v_uv); }
)";

const char* const COMPOSITE_FS_MAIN = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_strength;
out vec4 frag;
void main() {
  vec3 c = texture(u_scene, v_uv).rgb + texture(u_glow, v_uv).rgb * u_glow_strength;
  frag = vec4(to_display(c), 1.0);
}
)";

// Added to a picture that is already tone-mapped: the glow's light, scaled by how much the
// sRGB curve brightens a mid-grey wall per unit of light.
const char* const GLOW_ADD_FS_MAIN = R"(
in vec2 v_uv;
uniform sampler2D u_glow;
uniform float u_glow_strength;
out vec4 frag;
void main() {
  vec3 g = texture(u_glow, v_uv).rgb * u_glow_strength * u_exposure;
  frag = vec4(clamp(shoulder(g * 1.1), 0.0, 1.0), 1.0);
}
)";

}  // namespace

std::string scene_vs(const Variant& v) {
  return header(v) + INSTANCE_ATTRIBUTES + SKINNING + SCENE_VS_MAIN;
}
std::string scene_fs(const Variant& v) {
  return header(v) + SRGB + TONE + SKY_GRADIENT + LIGHTING + SCENE_FS_MAIN;
}
std::string sphere_vs(const Variant& v) {
  return header(v) + INSTANCE_ATTRIBUTES + SPHERE_CORNER + SPHERE_VS_MAIN;
}
std::string sphere_fs(const Variant& v) {
  return header(v) + SRGB + TONE + SKY_GRADIENT + LIGHTING + SPHERE_FS_MAIN;
}
std::string depth_vs(const Variant& v) {
  return header(v) + INSTANCE_ATTRIBUTES + SKINNING + DEPTH_VS_MAIN;
}
std::string depth_fs(const Variant& v) { return header(v) + DEPTH_FS_MAIN; }
std::string sphere_depth_vs(const Variant& v) {
  return header(v) + INSTANCE_ATTRIBUTES + SPHERE_CORNER + SPHERE_DEPTH_VS_MAIN;
}
std::string sphere_depth_fs(const Variant& v) { return header(v) + SPHERE_DEPTH_FS_MAIN; }
std::string fullscreen_vs(const Variant& v) { return header(v) + FULLSCREEN_VS_MAIN; }
std::string sky_vs(const Variant& v) { return header(v) + SKY_VS_MAIN; }
std::string sky_fs(const Variant& v) { return header(v) + SRGB + TONE + SKY_GRADIENT + SKY_FS_MAIN; }
std::string bright_fs(const Variant& v) { return header(v) + BRIGHT_FS_MAIN; }
std::string blur_fs(const Variant& v) { return header(v) + BLUR_FS_MAIN; }
std::string stretch_fs(const Variant& v) { return header(v) + STRETCH_FS_MAIN; }
std::string composite_fs(const Variant& v) { return header(v) + SRGB + TONE + COMPOSITE_FS_MAIN; }
std::string glow_add_fs(const Variant& v) { return header(v) + SRGB + TONE + GLOW_ADD_FS_MAIN; }
std::string srgb_prelude(const Variant& v) { return header(v) + SRGB; }

}  // namespace engine::shaders
