#pragma once
#include <string>

namespace engine::shaders {

// Which build of the 3D shaders a renderer uses.
struct Variant {
  // Straight into the window: the scene and sky shaders tone-map and dither themselves.
  bool direct = false;
  // Hardware-filtered shadow lookups per pixel: 9 (a rotated 3x3), 4 (a rotated 2x2) or 1.
  int shadow_taps = 9;
  // Diffuse light alone, for matte surfaces (see BatchKey::matte).
  bool matte = false;
  // Spheres drawn as six vertices each of one plain draw, their instance data repeated for
  // every vertex, in place of one instance of four.
  bool unrolled = false;
  // The 3D view drawn into a picture of its own: beside its colour, each surface writes the
  // part of its light that glows into a second picture of 8 bits a channel, scaled down by
  // VIEW_GLOW_RANGE, for the glow to start from.
  bool glow_out = false;
};
// The most glowing light the view's second picture holds.
inline constexpr float VIEW_GLOW_RANGE = 5.0f;

// Sources, each with its "#version" line and the variant's defines in front.
std::string scene_vs(const Variant& v);
std::string scene_fs(const Variant& v);
// Spheres as camera-facing quads, shaded and depth-tested as the exact sphere.
std::string sphere_vs(const Variant& v);
std::string sphere_fs(const Variant& v);
std::string depth_vs(const Variant& v);
std::string depth_fs(const Variant& v);
// A sphere in the shadow map: a disc facing the light, at the depth of its near surface.
std::string sphere_depth_vs(const Variant& v);
std::string sphere_depth_fs(const Variant& v);
std::string fullscreen_vs(const Variant& v);
std::string sky_vs(const Variant& v);
std::string sky_fs(const Variant& v);
std::string bright_fs(const Variant& v);
std::string blur_fs(const Variant& v);
std::string stretch_fs(const Variant& v);
std::string composite_fs(const Variant& v);
// The blurred glow, tone-mapped and added over the window's picture.
std::string glow_add_fs(const Variant& v);
// The "#version" line, the defines and to_srgb(), for the interface's shader to build on.
std::string srgb_prelude(const Variant& v);

}  // namespace engine::shaders
